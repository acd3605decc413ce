#pragma once

#include <QLineEdit>
#include <QString>

#include <functional>

// A text field of an editor pane. What the player types is sent as one edit when editing ends
// (Return, the focus leaving, the pane hiding as its window closes or its tab changes), so each
// edit is one undo step and a half-typed name never reaches the record. Escape puts back the text
// the record has. An unchanged text sends nothing.
class CommittedLineEdit : public QLineEdit {
    Q_OBJECT

public:
    using Commit = std::function<void(const QString& text)>;

    explicit CommittedLineEdit(QWidget* parent = nullptr);

    // Shows the text `record` has; `commit` sends an edit of it. Every state of the store comes
    // here: text being typed for the same record stays, text typed for another record is sent to
    // that record first, since the selection may move while the player types.
    void showValue(const void* record, const QString& text, Commit commit);
    // No record: empty, and nothing to send.
    void clearValue();
    // Sends the typed text when it differs from the record's.
    void commitPending();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool isPending() const { return m_commit && text() != m_shown; }

    const void* m_record = nullptr;
    QString m_shown;
    Commit m_commit;
};
