#include "model/TrigTextStyle.h"

#include <utility>

namespace {

struct FaceCodes {
    TrigFace::Flag member;
    int on;
    int off;
};

// In ascending order of the codes, the order in which they are written.
constexpr FaceCodes faceCodes[] = {
    {TrigFace::bold, 1, 21},  {TrigFace::italic, 3, 23},  {TrigFace::underline, 4, 24},
    {TrigFace::blink, 5, 25}, {TrigFace::inverse, 7, 27},
};

// Truncated, unlike the rounded hex text of the files (grey 0.5 is 127 here, 0x80 there).
// Out-of-range and NaN components are pinned so that the conversion to int stays defined.
int componentCode(double component)
{
    const double scaled = component * 255.0;
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= 255.0)
        return 255;
    return static_cast<int>(scaled);
}

// A colour bit in the face without a colour adds nothing; a colour without readable components
// still adds the reset to `off`, which is harmless.
void appendColorCodes(QString& on, QString& off, const std::optional<Color>& color, int onCode,
                      int offCode)
{
    if (!color)
        return;
    if (const auto rgba = color->rgba()) {
        on += QStringLiteral(";%1:2;%2;%3;%4")
                  .arg(onCode)
                  .arg(componentCode(rgba->red))
                  .arg(componentCode(rgba->green))
                  .arg(componentCode(rgba->blue));
    }
    off += QStringLiteral(";%1").arg(offCode);
}

QString sequence(const QString& codes)
{
    if (codes.isEmpty())
        return {};
    return QStringLiteral("\x1b[") + codes + u'm';
}

} // namespace

TrigTextStyle::TrigTextStyle(std::optional<TrigFace> face, std::optional<Color> foreColor,
                             std::optional<Color> backColor)
    : m_face(face)
    , m_foreColor(std::move(foreColor))
    , m_backColor(std::move(backColor))
{
    updateOnOff();
}

void TrigTextStyle::setFace(std::optional<TrigFace> face)
{
    m_face = face;
    updateOnOff();
}

void TrigTextStyle::setForeColor(std::optional<Color> color)
{
    m_foreColor = std::move(color);
    updateOnOff();
}

void TrigTextStyle::setBackColor(std::optional<Color> color)
{
    m_backColor = std::move(color);
    updateOnOff();
}

void TrigTextStyle::updateOnOff()
{
    QString on;
    QString off;
    if (m_face) {
        for (const FaceCodes& codes : faceCodes) {
            if (m_face->contains(codes.member)) {
                on += u';' + QString::number(codes.on);
                off += u';' + QString::number(codes.off);
            }
        }
        if (m_face->contains(TrigFace::foreColor))
            appendColorCodes(on, off, m_foreColor, 38, 39);
        if (m_face->contains(TrigFace::backColor))
            appendColorCodes(on, off, m_backColor, 48, 49);
    }
    m_on = sequence(on);
    m_off = sequence(off);
}
