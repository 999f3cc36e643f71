#include "app/editor/editing/symbol_run.h"

#include "app/notation/notation_chars.h"

#include <QTextBlock>
#include <QTextDocument>

namespace tunvale::editor {

ParagraphSpan ParagraphAround(const platform::RichTextBox& box, int position)
{
    const QTextBlock block = box.document()->findBlock(box.toDocumentPosition(position));
    return { box.fromDocumentPosition(block.position()),
        box.fromDocumentPosition(block.position() + block.length() - 1) };
}

void MoveCaretBeforeSymbolRun(platform::RichTextBox& editor)
{
    while (editor.SelFontName() == notation::SymbolFontFamily
        && ParagraphAround(editor, editor.SelStart()).start != editor.SelStart())
        editor.setSelStart(editor.SelStart() - 1);
}

void MoveCaretAfterSymbolRun(platform::RichTextBox& editor)
{
    const ParagraphSpan paragraph = ParagraphAround(editor, editor.SelStart());
    while (editor.SelStart() > paragraph.start && editor.SelStart() < paragraph.end
        && editor.SelFontName() == notation::SymbolFontFamily)
        editor.setSelStart(editor.SelStart() + 1);
}

} // namespace tunvale::editor
