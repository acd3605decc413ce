#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// UTF-8 that arrives in pieces. A character cut between two pieces is decoded whole; one that the
// stream ends inside is ill formed like any other bytes that are not UTF-8, and becomes U+FFFD.
class Utf8StreamDecoder : private QStringDecoder {
public:
    Utf8StreamDecoder();

    QString decode(QByteArrayView bytes);
    // The stream ended: U+FFFD for the bytes of a character it cut off (empty when there are
    // none), and a fresh start for the next stream.
    QString finish();
};
