#pragma once
// The console's plain-text layout, which can tell the view about several edits at once: the view places its
// scroll bar and lays out the changed lines once, and repaints the lines it would repaint for each edit
// (for lines added at the end, however many, only the line they start in and the new ones).

#include <QPlainTextDocumentLayout>

class QPlainTextEdit;

class BatchLayout : public QPlainTextDocumentLayout {
public:
    explicit BatchLayout(QTextDocument* document);

    // Gives the editor a new, empty document laid out by a BatchLayout, set up as the editor sets up its own.
    static BatchLayout* Install(QPlainTextEdit* editor);

    // The edits made while one lives are told to the view when it ends.
    class Batch {
    public:
        explicit Batch(BatchLayout& layout);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        BatchLayout& Layout;
    };

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void Begin();
    void End();
    // Turns the shaping cache of the lines from first to the end on or off; off, it gives their height.
    qreal SetCacheFrom(const QTextBlock& first, bool enabled);

    bool Batching = false;
    int FirstChange = -1;  // the first position an edit of the batch touched; -1 before its first edit
    int BlockCount = 0;
    bool RepaintAll = false;
};
