#include "BatchLayout.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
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
    const QTextDocument* text = document();
    const int characterCount = text->characterCount();
    const bool atEnd = charsRemoved == 0 && from + charsAdded == characterCount - 1;
    {
        const QSignalBlocker quiet(this);
        // Qt is told of text added at the end from its second character on: where the first is a line break
        // after the last line, that line's text, and so its layout, stays as it was, and Qt would lay it out
        // again for nothing; where it is not, the second character still lies in that line.
        if (atEnd && charsAdded > 1)
            QPlainTextDocumentLayout::documentChanged(from + 1, 0, charsAdded - 1);
        else
            QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }
    // Qt repaints only the changed lines of an edit that adds one line and reaches into the last one, and
    // everything it shows for any other edit that adds or removes lines. An edit inside one line, which it
    // may repaint alone, is repainted here with everything. Lines added at the end of the text move nothing
    // above the line they start in, however many there are: only that line and the new ones change.
    const int blockCount = text->blockCount();
    const bool appended = atEnd && blockCount > BlockCount;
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
    const QTextBlock first = document()->findBlock(std::exchange(FirstChange, -1));
    if (std::exchange(RepaintAll, false)) {
        emit documentSizeChanged(documentSize());
        requestUpdate();
        return;
    }
    // The changed lines, laid out as the view places its scroll bar, keep what their layout read and shaped for
    // their paint, which then need not look their text up and shape it again; painting lets it go, the cache
    // being off by then. Lines taller together than the view, some of which it would not paint and so would
    // keep it, are laid out once more without the cache.
    const bool keep = paintDevice() != nullptr;
    if (keep) SetCacheFrom(first, true);
    emit documentSizeChanged(documentSize());
    if (keep && SetCacheFrom(first, false) > paintDevice()->height()) {
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            block.clearLayout();
            blockBoundingRect(block);
        }
    }
    for (QTextBlock block = first; block.isValid(); block = block.next()) emit updateBlock(block);
}

qreal BatchLayout::SetCacheFrom(const QTextBlock& first, bool enabled) {
    qreal height = 0;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        block.layout()->setCacheEnabled(enabled);
        if (!enabled) height += blockBoundingRect(block).height();
    }
    return height;
}
