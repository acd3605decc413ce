#pragma once

#include <QAccessibleWidget>

class OutputAnnouncer;

// How a screen reader sees an OutputAnnouncer: a notification whose description and read-only text
// are the newest announcement, and that cannot be focused or selected.
class OutputAnnouncerAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit OutputAnnouncerAccessible(OutputAnnouncer* announcer);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    QString text(QAccessible::Text kind) const override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override;
    void setCursorPosition(int) override {}

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    const QString& announced() const;
};
