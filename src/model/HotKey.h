#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// A key with its modifier keys, as captured from a key event or read from its text form.
// Key codes and modifier bits are the macOS virtual key codes and event modifier flags, so that
// world files written on any platform stay interchangeable; live events are mapped onto them.
class HotKey {
public:
    enum ModifierFlag : quint64 {
        capsLock = 0x10000,
        shift = 0x20000,
        control = 0x40000,
        option = 0x80000,
        command = 0x100000,
        numericPad = 0x200000,
        help = 0x400000,
        function = 0x800000,
    };

    // The device-independent part of the modifier flags; the bits below it vary by keyboard.
    static constexpr quint64 deviceIndependentModifierMask = 0xFFFF0000;

    HotKey() = default;
    HotKey(quint16 keyCode, quint64 modifierFlags, QString chars);

    // Never fails: a text that names no key gives key code 0 and keeps the text as `chars`.
    static HotKey fromDescription(const QString& description);

    quint16 keyCode() const { return m_keyCode; }
    quint64 modifierFlags() const { return m_modifierFlags; }
    const QString& chars() const { return m_chars; }

    // The device-independent modifiers without the function and numeric-pad bits, which the
    // platform adds on its own for some keys and which therefore do not tell two hot keys apart.
    quint64 normalizedModifiers() const;

    // One character a user could type and read back from a file ("a", "%"), not a space or a
    // control character.
    bool hasPrintableChars() const;

    // The text form shown by the editor and stored in files ("command-shift-up arrow"); empty for
    // a key that has neither a name nor a printable character.
    QString description() const;

    // The name of a key of the named-key table; empty for any other key code.
    static QString keyName(quint16 keyCode);
    static bool isNamedKey(quint16 keyCode) { return !keyName(keyCode).isEmpty(); }

    // Two hot keys are the same when they fire on the same key press; `chars` plays no part.
    friend bool operator==(const HotKey& a, const HotKey& b)
    {
        return a.m_keyCode == b.m_keyCode && a.normalizedModifiers() == b.normalizedModifiers();
    }

private:
    QString modifierPrefix() const;
    QString keyPart() const;

    quint16 m_keyCode = 0;
    quint64 m_modifierFlags = 0;
    QString m_chars;
};
