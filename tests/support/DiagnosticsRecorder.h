#pragma once

#include "model/Diagnostics.h"

#include <QStringList>

// Collects the diagnostic lines printed while it lives, instead of standard output.
class DiagnosticsRecorder {
public:
    DiagnosticsRecorder()
        : m_previous(Diagnostics::setHandler([this](const QString& line) { m_lines.append(line); }))
    {}
    ~DiagnosticsRecorder() { Diagnostics::setHandler(std::move(m_previous)); }

    DiagnosticsRecorder(const DiagnosticsRecorder&) = delete;
    DiagnosticsRecorder& operator=(const DiagnosticsRecorder&) = delete;

    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
    Diagnostics::Handler m_previous;
};
