#include "BatchLayout.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <algorithm>
#include <utility>

BatchLayout::BatchLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

BatchLayout* BatchLayout::Install(QPlainTextEdit* editor) {
    auto* document = new QTextDocument(editor);
    auto* layout = new BatchLayout(document);
    layout->setPaintDevice(editor->viewport());
    document->setDocumentLayout(layout);
    document->setDefaultFont(editor->font());
    editor->setDocument(document);
    return layout;
}

BatchLayout::Batch::Batch(BatchLayout& layout) : Layout(layout) { Layout.Begin(); }

BatchLayout::Batch::~Batch() { Layout.End(); }

void BatchLayout::Begin() {
    Batching = true;
    BlockCount = document()->blockCount();
}

// Qt's layout is told of every edit, so that it never lays out a line from stale text, but what it would
// tell the view is held back.
void BatchLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    if (!Batching) {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }
    {
        const QSignalBlocker quiet(this);
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }
    // Qt repaints only the changed lines of an edit that adds one line and reaches into the last one, and
    // everything it shows for any other edit that adds or removes lines. An edit inside one line, which it
    // may repaint alone, is repainted here with everything. Lines added at the end of the text move nothing
    // above the line they start in, however many there are: only that line and the new ones change.
    const QTextDocument* text = document();
    const int blockCount = text->blockCount();
    const int characterCount = text->characterCount();
    const bool appended = charsRemoved == 0 && blockCount > BlockCount && from + charsAdded == characterCount - 1;
    const int lastChanged = std::max(0, from + charsRemoved + charsAdded - 1);
    if (!appended && (blockCount != BlockCount + 1 || lastChanged >= characterCount ||
                      lastChanged < text->lastBlock().position()))
        RepaintAll = true;
    BlockCount = blockCount;
    FirstChange = FirstChange < 0 ? from : std::min(FirstChange, from);
}

void BatchLayout::End() {
    Batching = false;
    if (FirstChange < 0) return;
    const int from = std::exchange(FirstChange, -1);
    emit documentSizeChanged(documentSize());
    if (std::exchange(RepaintAll, false)) {
        requestUpdate();
        return;
    }
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next())
        emit updateBlock(block);
}
