/*
 * RichTextEdit is the QTextEdit view of a RichTextBox built over the view's own document. Keys,
 * mouse buttons, input-method text and the clipboard pass through the box, so its KeyDown,
 * KeyPress, KeyUp, MouseDown and MouseUp events fire first, its edit rule can grow removals, and
 * typing goes in through acceptsTyping and setSelText. The two cursors follow each other: the
 * view's moves are adopted by the box, and the box's cursorMoved puts its cursor in the view.
 * While the view is explicitly hidden, that cursor waits until setVisible. Scrolling gives the box
 * its viewport top.
 */
#include "platform/richtext/rich_text_edit.h"

#include "platform/richtext/key_translation.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <iterator>

namespace tunvale::platform {

namespace {

// What Qt's text control removes for a key: the selection, else the character, the word or the rest of
// the paragraph beside the caret; and whether Backspace or Delete takes one character beside a caret.
// Nothing selected for a key that removes nothing.
struct RemovedText {
    QTextCursor cursor;
    EditRule::Removal what = EditRule::Removal::Selection;
};
// Works on its own copy of the view's cursor, so the view's selection is untouched.
RemovedText removedByKey(const QKeyEvent& event, QTextCursor cursor)
{
    EditRule::Removal what = EditRule::Removal::Selection;
    const auto extend = [&cursor](QTextCursor::MoveOperation move) {
        if (!cursor.hasSelection())
            cursor.movePosition(move, QTextCursor::KeepAnchor);
    };
    // Only Shift may accompany it; Ctrl+Backspace falls through to the DeleteStartOfWord match
    // below.
    if (event.key() == Qt::Key_Backspace && !(event.modifiers() & ~Qt::ShiftModifier)) {
        // One UTF-16 unit, or a surrogate pair, rather than a whole grapheme.
        const int position = cursor.position();
        const QTextDocument& document = *cursor.document();
        if (!cursor.hasSelection() && position > 0) {
            // A caret at 5 after a pair at 3 and 4 (low at 4, high at 3) selects back to 3, two
            // units; a lone surrogate goes alone.
            const bool pair = position > 1 && document.characterAt(position - 1).isLowSurrogate()
                && document.characterAt(position - 2).isHighSurrogate();
            cursor.setPosition(position - (pair ? 2 : 1), QTextCursor::KeepAnchor);
            what = EditRule::Removal::CharBefore;
        }
    } else if (event.matches(QKeySequence::Delete)) {
        // Read before extend() runs: with a selection already there the removal stays a Selection.
        if (!cursor.hasSelection())
            what = EditRule::Removal::CharAfter;
        extend(QTextCursor::NextCharacter);
    } else if (event.matches(QKeySequence::DeleteStartOfWord)) {
        extend(QTextCursor::PreviousWord);
    } else if (event.matches(QKeySequence::DeleteEndOfWord)) {
        extend(QTextCursor::NextWord);
    } else if (event.matches(QKeySequence::DeleteEndOfLine)) {
        const QTextBlock block = cursor.block();
        // Just before the paragraph's last character the selection steps right once; anywhere else
        // it runs to the paragraph's end.
        cursor.movePosition(cursor.position() == block.position() + block.length() - 2
                ? QTextCursor::Right
                : QTextCursor::EndOfBlock,
            QTextCursor::KeepAnchor);
    } else if (!event.matches(QKeySequence::Cut)) {
        // Cut keeps the selection as it stands; every other key removes nothing, so it ends with
        // no selection.
        cursor.clearSelection();
    }
    return { cursor, what };
}

// Whether `event` is a key that moves the caret, or the moving end of the selection, without editing.
bool MovesCursor(const QKeyEvent& event)
{
    using Key = QKeySequence::StandardKey;
    // Both the moving and the selecting form of each motion, for a selection's moving end is
    // settled too.
    static constexpr Key kMoves[] = { Key::MoveToNextChar, Key::MoveToPreviousChar, Key::MoveToNextWord,
        Key::MoveToPreviousWord, Key::MoveToNextLine, Key::MoveToPreviousLine, Key::MoveToNextPage,
        Key::MoveToPreviousPage, Key::MoveToStartOfLine, Key::MoveToEndOfLine, Key::MoveToStartOfBlock,
        Key::MoveToEndOfBlock, Key::MoveToStartOfDocument, Key::MoveToEndOfDocument, Key::SelectNextChar,
        Key::SelectPreviousChar, Key::SelectNextWord, Key::SelectPreviousWord, Key::SelectNextLine,
        Key::SelectPreviousLine, Key::SelectNextPage, Key::SelectPreviousPage, Key::SelectStartOfLine,
        Key::SelectEndOfLine, Key::SelectStartOfBlock, Key::SelectEndOfBlock, Key::SelectStartOfDocument,
        Key::SelectEndOfDocument };
    return std::any_of(
        std::begin(kMoves), std::end(kMoves), [&event](Key key) { return event.matches(key); });
}

} // namespace

RichTextEdit::RichTextEdit(QWidget* parent)
    : QTextEdit(parent)
    , box_(new RichTextBox(document(), this))
{
    setUndoRedoEnabled(false);
    setFont(DefaultTextFont());
    // The right button is the program's: a menu of Qt's own would open on the press, before it.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The guard keeps the cursor the box just pushed into the view from being fed back to it.
    auto adopt = [this] {
        if (!showingBoxCursor_)
            box_->adoptCursor(textCursor());
    };
    connect(this, &QTextEdit::cursorPositionChanged, this, adopt);
    connect(this, &QTextEdit::selectionChanged, this, adopt);
    connect(box_, &RichTextBox::cursorMoved, this, [this] {
        // A view hidden on purpose takes the cursor when setVisible shows it; one never shown yet
        // takes it at once.
        if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide))
            boxCursorPending_ = true;
        else
            showBoxCursor();
    });
    // The view keeps the mode too: a new line wrap mode sets the document's from the view's.
    connect(box_, &RichTextBox::wrapModeChanged, this,
        [this] { setWordWrapMode(document()->defaultTextOption().wrapMode()); });
    // The scroll value is passed on as the top of the visible part.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this](int value) { box_->setViewportTop(value); });
}

void RichTextEdit::showBoxCursor()
{
    boxCursorPending_ = false;
    // Set only around setTextCursor, so that the cursor signals it raises are ignored by the
    // adopting lambda.
    showingBoxCursor_ = true;
    setTextCursor(box_->cursor());
    showingBoxCursor_ = false;
}

void RichTextEdit::setVisible(bool visible)
{
    QTextEdit::setVisible(visible);
    if (visible && boxCursorPending_)
        showBoxCursor();
}

void RichTextEdit::keyPressEvent(QKeyEvent* event)
{
    // A handler that zeroes the code swallows the key; a key that translates to 0 is never
    // swallowed this way.
    const KeyCode key = TranslateKey(event->key(), event->modifiers());
    int code = key.code;
    emit box_->KeyDown(code, key.shift);
    if (key.code != 0 && code == 0) {
        event->accept();
        return;
    }
    // Enter with or without Shift makes a paragraph break: the text never holds line separators.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    // Typed means Enter, Tab, Backspace, or a printable character without Ctrl; anything else is
    // left to Qt.
    const bool typed = enter || text == QLatin1String("\t") || text == QLatin1String("\b")
        || (!text.isEmpty() && text.front().isPrint() && !(event->modifiers() & Qt::ControlModifier));
    if (!typed) {
        handOn(event);
        return;
    }
    // Enter is reported as 13 whatever the event's text.
    int ascii = enter ? 13 : text.front().unicode();
    emit box_->KeyPress(ascii);
    event->accept();
    if (ascii == 0)
        return;
    // A read-only view (playback) raises the events but keeps its text.
    if (ascii == 8 || isReadOnly()) {
        handOn(event);
        return;
    }
    // An unchanged code keeps the event's whole text, which may hold a surrogate pair; a handler's
    // replacement becomes one character. 13 becomes a paragraph break.
    const QString typedText = ascii == 13 ? QStringLiteral("\r\n")
        : ascii == text.front().unicode() ? text
                                          : QString(QChar(char16_t(ascii)));
    if (box_->acceptsTyping(typedText))
        box_->setSelText(typedText);
    ensureCursorVisible();
}

void RichTextEdit::handOn(QKeyEvent* event)
{
    // Taken before Qt moves the caret, then turned into a box position for settleCaret.
    const int from = textCursor().position();
    if (!isReadOnly()) {
        const auto [removed, what] = removedByKey(*event, textCursor());
        const QTextCursor taken = box_->grownRemoval(removed, what);
        // A refused deletion swallows the key, so Qt never removes the text.
        if (taken.hasSelection() && !box_->acceptsDeletion(taken)) {
            event->accept();
            return;
        }
        // Qt's removing keys take a selection whole: selected, what goes together goes at once.
        if (taken.selectionStart() != removed.selectionStart()
            || taken.selectionEnd() != removed.selectionEnd())
            setTextCursor(taken);
    }
    QTextEdit::keyPressEvent(event);
    // Only moving keys that actually moved the caret are settled; editing keys are not.
    if (MovesCursor(*event) && textCursor().position() != from)
        box_->settleCaret(box_->fromDocumentPosition(from));
}

void RichTextEdit::keyReleaseEvent(QKeyEvent* event)
{
    const KeyCode key = TranslateKey(event->key(), event->modifiers());
    int code = key.code;
    emit box_->KeyUp(code, key.shift);
    // Swallowed the same way as in keyPressEvent.
    if (key.code != 0 && code == 0) {
        event->accept();
        return;
    }
    QTextEdit::keyReleaseEvent(event);
}

void RichTextEdit::mousePressEvent(QMouseEvent* event)
{
    emit box_->MouseDown(MouseButtonCode(event->button()), ShiftMask(event->modifiers()),
        toTwipsX(event->position().x()), toTwipsY(event->position().y()));
    QTextEdit::mousePressEvent(event);
    // Settled after Qt has placed the caret from the click, with no starting point.
    box_->settleCaret();
}

void RichTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    emit box_->MouseUp(MouseButtonCode(event->button()), ShiftMask(event->modifiers()),
        toTwipsX(event->position().x()), toTwipsY(event->position().y()));
    QTextEdit::mouseReleaseEvent(event);
}

void RichTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    // Pre-edit alone changes no text, so Qt shows it.
    if (event->commitString().isEmpty()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    // Committed text is typed text: it takes the box's insertion format.
    if (box_->acceptsTyping(event->commitString()))
        box_->setSelText(event->commitString());
    // The committed text is already in; Qt gets only the pre-edit, so it does not insert that text
    // again.
    QInputMethodEvent preedit(event->preeditString(), event->attributes());
    QTextEdit::inputMethodEvent(&preedit);
    event->accept();
}

QMimeData* RichTextEdit::createMimeDataFromSelection() const { return box_->mimeDataForSelection(); }

bool RichTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return RichTextBox::canInsertMimeData(source);
}

void RichTextEdit::insertFromMimeData(const QMimeData* source)
{
    // A read-only view drops the insertion silently.
    if (isReadOnly())
        return;
    box_->insertMimeData(source);
    ensureCursorVisible();
}

void RichTextEdit::setPageColor(const QColor& color)
{
    QPalette shown = palette();
    shown.setColor(QPalette::Base, color);
    setPalette(shown);
}

// 1440 twips to the inch: at 96 dpi one pixel is 15 twips.
double RichTextEdit::toTwipsX(double pixels) const { return pixels * 1440.0 / logicalDpiX(); }

double RichTextEdit::toTwipsY(double pixels) const { return pixels * 1440.0 / logicalDpiY(); }

} // namespace tunvale::platform
