#include "worldDocument/connection/Utf8StreamDecoder.h"

Utf8StreamDecoder::Utf8StreamDecoder()
    : QStringDecoder(QStringDecoder::Utf8)
{}

QString Utf8StreamDecoder::decode(QByteArrayView bytes)
{
    return QStringDecoder::decode(bytes);
}

QString Utf8StreamDecoder::finish()
{
    // The decoder keeps the first bytes of an unfinished character for the next piece; there
    // will be none.
    const bool cutCharacter = state.remainingChars > 0;
    resetState();
    return cutCharacter ? QString(QChar::ReplacementCharacter) : QString();
}
