/*
 * Records undo steps for a rich text score editor by waiting for a pause in editing, then
 * comparing the paragraphs that changed against a stored read-back copy of the text (lastStep_).
 * Document change signals add spans to changed_ and scanChanged_, and onChange restarts a
 * single-shot timer whose timeout takes the snapshot. A mouse press, certain keys, RecordStep and
 * the undo and redo calls take a pending snapshot at once. GetXjxInfo keeps the line table and bar
 * scan cached, and after an edit it rereads only the paragraphs that edit touched. Undo and redo
 * move steps between the two stacks, patch lastStep_ and the document to match, restore margins
 * and selection, and report bar changes through signals.
 */
#include "app/editor/editing/undo_engine.h"

#include "app/editor/editing/notation_keys.h"
#include "app/editor/editing/stored_color.h"
#include "app/editor/editing/symbol_run.h"
#include "app/notation/notation_chars.h"
#include "platform/desktop/prompts.h"
#include "platform/richtext/rich_text_format.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/richtext/unbreakable_run.h"

#include <QAbstractTextDocumentLayout>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace tunvale::editor {

using notation::DecodeNoteGlyph;
using notation::GlyphDescriptor;

namespace {

// Length of the pause after the last change before the pending step is taken; each new change
// restarts the wait.
constexpr int kDebounceMs = 125;

// Enter and two numeric ranges of key codes take the pending step at once instead of waiting for
// the pause.
bool isFlushKey(int k) { return k == keys::Enter || (k >= 112 && k <= 123) || (k >= 33 && k <= 44); }

} // namespace

// std::mismatch with both ends given stops at the shorter text. For example, "abcd" and "abxd"
// give 2 from the left and 1 from the right, and "ab" and "abc" give 2 from the left and 0 from
// the right.
qsizetype MatchingChars(const QString& oldText, const QString& newText, bool fromRight)
{
    if (!fromRight)
        return std::mismatch(oldText.begin(), oldText.end(), newText.begin(), newText.end()).first
            - oldText.begin();
    return std::mismatch(oldText.rbegin(), oldText.rend(), newText.rbegin(), newText.rend()).first
        - oldText.rbegin();
}

UndoEngine::UndoEngine(platform::RichTextBox& editor, UndoHost host, QObject* parent)
    : QObject(parent)
    , editor_(editor)
    , mirror_(editor.document())
    , host_(std::move(host))
{
    // The timer fires once per pause: onChange restarts it, and its timeout takes the step.
    timer_.setSingleShot(true);
    timer_.setInterval(kDebounceMs);
    connect(&timer_, &QTimer::timeout, this, &UndoEngine::onPause);
    connect(&editor_, &platform::RichTextBox::Change, this, &UndoEngine::onChange);
    connect(&editor_, &platform::RichTextBox::SelChange, this, &UndoEngine::onSelChange);
    // A mouse press ends the pending step, so a click followed by typing starts a new step.
    connect(&editor_, &platform::RichTextBox::MouseDown, this, [this] { FlushSnapshot(); });
    // Only a document with a layout says where it changed; a view's has one, a hidden editor gets one.
    QTextDocument* document = editor_.document();
    document->documentLayout();
    // A relayout of the margins changes paragraph formats alone.
    connect(document, &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
        // scanChanged_ always widens, so the line table is reread after any change. changed_ skips
        // a span of equal removed and added length made during a margin layout, because that span
        // only changed formats; relaid_ records it instead, and relaidFormats reads it later.
        scanChanged_.add(from, removed, added);
        if (layoutBusy() && removed == added)
            relaid_ = true;
        else
            changed_.add(from, removed, added);
    });
    // Runs after the connections so that the base state is read from the document as it is now.
    Reset();
}

// undo_ holds a base entry at the bottom that is never undone, so undoing needs at least two
// entries.
bool UndoEngine::canUndo() const { return undo_.size() > 1 && tracking_; }

bool UndoEngine::canRedo() const { return !redo_.empty() && tracking_; }

void UndoEngine::setIgnoreChange(bool ignore)
{
    // Resuming after a stretch of ignored edits turns the whole untracked difference from
    // lastStep_ into one step.
    if (!ignore && !tracking_)
        TakeUndoSnapShot();
    tracking_ = !ignore;
    emit StateChanged();
}

UndoEngine::Selection UndoEngine::currentSelection() const
{
    // The bar fields come from the last scan and are not recomputed here; onSelChange calls
    // GetXjxInfo first.
    return { editor_.SelStart(), editor_.SelLength(), scan_.info.XjxSelStart, scan_.info.XjxSelLength };
}

UndoEngine::Margins UndoEngine::headerMargins() const
{
    // Without a header both margins read as zero.
    return host_.header ? Margins { host_.header->LeftSpace, host_.header->RightSpace } : Margins {};
}

void UndoEngine::applyMargins(int left, int right)
{
    if (host_.header) {
        // The margins are narrowed to 16 bits when stored in the header.
        host_.header->LeftSpace = std::int16_t(left);
        host_.header->RightSpace = std::int16_t(right);
    }
    if (host_.setRulerSpaces)
        host_.setRulerSpaces(left, right);
}

const XjxInfo& UndoEngine::GetXjxInfo()
{
    // While the window lays out the margins, the cached result is returned unchanged.
    if (layoutBusy())
        return scan_.info;
    const int start = editor_.SelStart();
    const int length = editor_.SelLength();
    const qreal width = editor_.document()->textWidth();
    // An edit can change the wrap mode as well as the text: every paragraph then wraps anew.
    const QTextOption::WrapMode mode = editor_.document()->defaultTextOption().wrapMode();
    // scanWidth_ starts at -1, so the first call always counts as laid out anew and builds the
    // whole table.
    const bool laidOutAnew = width != scanWidth_ || mode != scanMode_;
    if (scanDirty_ || laidOutAnew) {
        std::vector<LineInfo> before;
        // After an edit only the lines of the paragraphs it touched are read again.
        if (laidOutAnew || scan_.LineTable.empty() || rescanAll_) {
            before = std::move(scan_.LineTable);
            scan_.LineTable = LineEntries(editor_.snapshotLines(), 0);
            // A rebuilt table holds no replaced character, so there is nothing to restore later.
            markedLine_ = -1;
        } else {
            rescanLines();
        }
        // The plain bar line goes into the table copy before ScanBars reads it. rescanLines
        // restores the original character on the next partial scan.
        markFirstBar();
        scan_ = ScanBars(std::move(scan_.LineTable), start, length);
        // Unchanged text laid out anew (a score opened before its window had a width, new margins, a
        // long stretch typed or removed elsewhere) can wrap into lines of another kind and so count
        // other bars: no bar was added or deleted there, so the last step's bars are read anew and the
        // next step infers only its own change from them.
        if (tracking_ && changed_.empty()) {
            lastXjxStr_ = scan_.info.XjxStr;
            lastXjCount_ = scan_.info.XJInteger;
        } else if (tracking_ && laidOutAnew && !before.empty()) {
            rebaseLastBars(before);
        }
        scanChanged_.clear();
        rescanAll_ = false;
        scanDirty_ = false;
        scanWidth_ = width;
        scanMode_ = mode;
    } else {
        // The cache is still valid, so only the bars of the current selection are recomputed from
        // it.
        scan_.info = BarsOfSelection(scan_, start, length);
    }
    return scan_.info;
}

void UndoEngine::rebaseLastBars(const std::vector<LineInfo>& before)
{
    const QTextDocument& document = *editor_.document();
    // characterCount() - 1 is the last valid position; clamping keeps findBlock inside the
    // document.
    const int end = document.characterCount() - 1;
    const int first = document.findBlock(std::clamp(changed_.from, 0, end)).blockNumber();
    const int lastNew = document.findBlock(std::clamp(changed_.newEnd, 0, end)).blockNumber();
    const std::optional<QString> bars
        = BarsLaidOutAnew(lastXjxStr_, before, scan_.LineTable, first, document.blockCount() - 1 - lastNew);
    if (!bars)
        return;
    lastXjxStr_ = *bars;
    lastXjCount_ = int(bars->size());
}

void UndoEngine::rescanLines()
{
    std::vector<LineInfo>& table = scan_.LineTable;
    // Puts back the character that markFirstBar replaced, so the table matches the document text
    // before it is spliced.
    if (markedLine_ >= 0)
        table[size_t(markedLine_)].LineText[0] = markedChar_;
    markedLine_ = -1;
    // The first line of each paragraph, and one past the last line.
    std::vector<size_t> paragraphLine { 0 };
    // A line ending in "\r\n" closes a paragraph. The last line is skipped so it never opens a
    // paragraph past the end. For example, lines [a\r\n, b, c\r\n, d] give {0, 1, 3}, and then 4
    // is appended as the end.
    for (size_t i = 0; i + 1 < table.size(); ++i) {
        if (table[i].LineText.endsWith(QLatin1String("\r\n")))
            paragraphLine.push_back(i + 1);
    }
    const int oldParagraphs = int(paragraphLine.size());
    paragraphLine.push_back(table.size());
    const QTextDocument& document = *editor_.document();
    const int end = document.characterCount() - 1;
    // A change the document did not report (the last paragraph's mark) is the last paragraph's.
    const platform::ChangedSpan span
        = scanChanged_.empty() ? platform::ChangedSpan { end, end, end } : scanChanged_;
    const int first = document.findBlock(std::clamp(span.from, 0, end)).blockNumber();
    const int lastNew = document.findBlock(std::clamp(span.newEnd, 0, end)).blockNumber();
    // lastOld is lastNew shifted by the change in paragraph count. For example, with 5 paragraphs
    // in the table, 6 now and lastNew = 3, lastOld = 3 + 5 - 6 = 2.
    const int lastOld = lastNew + oldParagraphs - document.blockCount();
    const size_t from = paragraphLine[size_t(first)];
    const size_t to = paragraphLine[size_t(lastOld + 1)];
    std::vector<LineInfo> fresh
        = LineEntries(editor_.snapshotLines(first, lastNew - first + 1), table[from].LineStart);
    int shift = 0;
    for (const LineInfo& line : fresh)
        shift += line.LineLen;
    for (size_t i = from; i < to; ++i)
        shift -= table[i].LineLen;
    for (size_t i = to; i < table.size(); ++i)
        table[i].LineStart += shift;
    // The old lines of the changed paragraphs are replaced by the fresh ones in place.
    table.erase(table.begin() + std::ptrdiff_t(from), table.begin() + std::ptrdiff_t(to));
    table.insert(table.begin() + std::ptrdiff_t(from), std::make_move_iterator(fresh.begin()),
        std::make_move_iterator(fresh.end()));
}

void UndoEngine::markFirstBar()
{
    // The line and its first character are remembered so rescanLines can restore them; only the
    // table copy is changed, never the document.
    markedLine_ = FirstBarLine(scan_.LineTable);
    if (markedLine_ < 0)
        return;
    QString& text = scan_.LineTable[size_t(markedLine_)].LineText;
    markedChar_ = text[0];
    text[0] = QChar(char16_t(notation::PlainBarLine::Plain));
}

// Reads the live document, while CaretLineInTable reads the table from the last scan.
bool UndoEngine::CaretOnNotationLine() { return NotationLineAt(editor_, editor_.SelStart()); }

bool UndoEngine::CaretLineInTable() const
{
    return IsJpLine(scan_.LineTable, editor_.LineFromChar(editor_.SelStart()));
}

void UndoEngine::setOnXj(int n)
{
    if (n < 0 || n >= int(scan_.BarStarts.size()))
        return;
    // BarStarts holds one caret position for each bar, indexed by bar number.
    editor_.setSelStart(scan_.BarStarts[size_t(n)]);
}

void UndoEngine::Get_SelJPFormBegin_and_SelJPToEnd()
{
    // While a step is pending, its before-state is the one taken at its first edit.
    if (SnapshotPending())
        return;
    // Only the bar fields and bar count are taken here; lastSel_'s start and length stay as
    // onSelChange last set them.
    const XjxInfo& r = GetXjxInfo();
    lastSel_.xjStart = r.XjxSelStart;
    lastSel_.xjLength = r.XjxSelLength;
    lastXjCount_ = r.XJInteger;
}

int UndoEngine::JPSelection()
{
    const int s = editor_.SelStart();
    const int e = s + editor_.SelLength();
    auto rowCol = [this](int position) {
        const int line = editor_.LineFromChar(position);
        // Rows and columns are 1-based.
        return std::pair { line + 1, position - editor_.LineIndex(line) + 1 };
    };
    const auto [l1, c1] = rowCol(s);
    const auto [l2, c2] = rowCol(e);
    jpSelPieces_.clear();
    if (l1 == l2) {
        // A selection on one line gives a single piece, flagged by whether the table marks that
        // line as a notation line.
        jpSelPieces_.push_back({ s, e - s, IsJpLine(scan_.LineTable, l1 - 1) });
    } else {
        int start = s;
        for (int i = l1; i <= l2; ++i) {
            const int whole = int(editor_.LineText(i - 1).size());
            // Pieces are laid end to end from s. The first line's length counts from column c1,
            // the last line takes c2 + 1, and lines in between take their whole text.
            const int length = i == l1 ? whole - c1 - 1 : i == l2 ? c2 + 1 : whole;
            jpSelPieces_.push_back({ start, length, IsJpLine(scan_.LineTable, i - 1) });
            start += length;
        }
    }
    // Returns the number of pieces; JpSelPieces() gives the pieces themselves.
    return int(jpSelPieces_.size());
}

// Margins read before a ruler move become the before-indents of the next step taken.
void UndoEngine::aMoveBJBegin() { marginsBefore_ = headerMargins(); }

void UndoEngine::aMoveBJOver() { marginsAfter_ = headerMargins(); }

void UndoEngine::Reset()
{
    // Stopping the timer first ensures no pending edit becomes a step against the new base.
    timer_.stop();
    undo_.clear();
    redo_.clear();
    // The whole document is read in the form it takes after an RTF round trip, so diffs compare
    // like with like.
    lastStep_ = platform::AsReadBack(editor_.paragraphs(0, editor_.document()->blockCount()));
    changed_.clear();
    relaid_ = false;
    scanDirty_ = true;
    // Both flags force GetXjxInfo to rebuild the whole table and rescan.
    rescanAll_ = true;
    const XjxInfo& r = GetXjxInfo();
    lastXjxStr_ = r.XjxStr;
    lastXjCount_ = r.XJInteger;
    marginsBefore_ = marginsAfter_ = headerMargins();
    // Sets lastSel_ and curSel_ from the current caret.
    onSelChange();
    tracking_ = true;
    emit StateChanged();
}

void UndoEngine::onChange()
{
    // The cache is marked stale even during a margin layout, so the next GetXjxInfo rescans.
    scanDirty_ = true;
    if (layoutBusy())
        return;
    if (tracking_)
        timer_.start();
    else
        timer_.stop();
}

void UndoEngine::onTimer()
{
    timer_.stop();
    if (tracking_)
        TakeUndoSnapShot();
}

void UndoEngine::onPause()
{
    // An edit recorded as one step may wait for the user in the middle (a question): its step is taken
    // when it ends, not while it waits.
    if (recordingStep_) {
        // The step is held off until RecordStep's own flush once the edit returns.
        timer_.start();
        return;
    }
    onTimer();
}

void UndoEngine::FlushSnapshot()
{
    // Takes a step only when one is pending; it does nothing otherwise.
    if (timer_.isActive())
        onTimer();
}

void UndoEngine::RecordStep(const std::function<void()>& edit)
{
    // Typing before the command becomes its own step, so it never merges with the command.
    FlushSnapshot();
    const int start = editor_.SelStart();
    const int length = editor_.SelLength();
    // The selection, the saved flag and the wrap mode are captured before the edit, so a refused
    // edit can put them back.
    const bool saved = host_.header ? host_.header->ScoreSaved : true;
    const bool wrappedAnywhere
        = editor_.document()->defaultTextOption().wrapMode() == platform::WrapModeFor(true);
    {
        // QScopedValueRollback clears the flag again when the scope ends, also when edit() throws.
        const QScopedValueRollback recording(recordingStep_, true);
        edit();
    }
    // A command keeps to the height a view shows as a key does. The text goes back before the message
    // shows: the view would lay out meanwhile what it cannot show.
    if (const auto why = editor_.whyChangedTextUnshowable(wrappedAnywhere)) {
        // Withdrawn before the signal, so the view never lays out the refused text.
        withdrawEdit(start, length, saved);
        emit editor_.typingRefused(*why);
    }
    // Takes the command's own step now instead of after a pause.
    FlushSnapshot();
}

void UndoEngine::withdrawEdit(int start, int length, bool saved)
{
    // ownSelection_ keeps onSelChange from recording the cursor moves made while the text is put
    // back.
    ownSelection_ = true;
    editor_.resetCursor();
    // Undoing the change since the last step restores lastStep_'s paragraphs, which is the text
    // before the edit.
    apply(changeSinceLastStep(false), true);
    ownSelection_ = false;
    // Clearing the change and stopping the timer leaves no pending step; the redo stack is not
    // touched.
    changed_.clear();
    timer_.stop();
    editor_.select(start, length);
    if (host_.header)
        host_.header->ScoreSaved = saved;
}

bool UndoEngine::ReplaceWholeText(const QString& rtf)
{
    bool replaced = false;
    RecordStep([&] {
        const int start = editor_.SelStart();
        const int length = editor_.SelLength();
        replaced = editor_.setTextRTF(rtf);
        // The old offsets are restored only when the text was replaced.
        if (replaced)
            editor_.select(start, length);
    });
    return replaced;
}

UndoEngine::Checkpoint UndoEngine::checkpoint()
{
    FlushSnapshot();
    // The flush comes first, so a pending edit counts as a step before the checkpoint.
    return { getUndoCount(), redo_, editor_.SelStart(), editor_.SelLength() };
}

void UndoEngine::rollBack(const Checkpoint& mark)
{
    FlushSnapshot();
    // Undoes the difference in step count. For example, a mark at 3 with 5 steps now gives
    // undo(2); with fewer steps than the mark, undo receives a non-positive count and does
    // nothing.
    undo(getUndoCount() - mark.steps);
    // The steps undo just moved onto the redo stack are dropped by restoring the saved copy.
    redo_ = mark.redo;
    editor_.select(mark.selStart, mark.selLength);
    emit StateChanged();
}

void UndoEngine::onSelChange()
{
    // Moves made by a notation command or by the engine itself are not recorded.
    if ((host_.notationCmdBusy && *host_.notationCmdBusy) || ownSelection_)
        return;
    if (SnapshotPending()) {
        // While a step is pending, lastSel_ keeps the state before the edit; moved_ tells
        // inferBarChange that the caret moved in between.
        moved_ = true;
        return;
    }
    // The previous current selection becomes the before-state of the next edit.
    lastSel_ = curSel_;
    GetXjxInfo();
    curSel_ = currentSelection();
    announceCaretBar();
    moved_ = false;
}

void UndoEngine::announceCaretBar()
{
    // announcedXj_ prevents repeats: the signal fires only when the caret enters another bar on a
    // notation line.
    if (CaretLineInTable() && scan_.info.OnXj != announcedXj_) {
        announcedXj_ = scan_.info.OnXj;
        emit OnXjChanged(announcedXj_);
    }
}

void UndoEngine::pushBase()
{
    // The base entry has equal before and after fields and an empty change. Undo never goes below
    // it, because undo requires more than one entry and applySteps caps n at size - 1.
    UndoStep base;
    base.SelIndent_BeforeChange = base.SelIndent_AfterChange = marginsBefore_.left;
    base.SelRightIndent_BeforeChange = base.SelRightIndent_AfterChange = marginsBefore_.right;
    base.SelStart_BeforeChange = base.SelStart_AfterChange = lastSel_.start;
    base.SelLength_BeforeChange = base.SelLength_AfterChange = lastSel_.length;
    base.TextXjxBlock_BeforeChange = base.TextXjxBlock_AfterChange = lastXjxStr_;
    // The whole bar string counts as matching, because nothing changed.
    base.MatchingXjxCharsFromLeft = lastXjxStr_.size();
    base.SelXjxStart_BeforeChange = base.SelXjxStart_AfterChange = lastSel_.xjStart;
    base.SelXjxLength_BeforeChange = base.SelXjxLength_AfterChange = lastSel_.xjLength;
    base.XjLong_BeforeChange = base.XjLong_AfterChange = lastXjCount_;
    undo_.push_back(std::move(base));
}

ParagraphChange UndoEngine::changeSinceLastStep(bool withRelayout) const
{
    const QTextDocument& document = *editor_.document();
    const int blocks = document.blockCount();
    int first = -1;
    int lastNew = -1;
    if (!changed_.empty()) {
        const int end = document.characterCount() - 1;
        first = document.findBlock(std::clamp(changed_.from, 0, end)).blockNumber();
        lastNew = document.findBlock(std::clamp(changed_.newEnd, 0, end)).blockNumber();
    }
    // The last paragraph's mark is no text: the document never says it changed.
    if (lastNew < blocks - 1) {
        const platform::RichContent last = platform::AsReadBack(editor_.paragraphs(blocks - 1, 1));
        if (!(last.front().mark == lastStep_.back().mark)) {
            // When the mark alone changed, the range starts at the last paragraph.
            first = first < 0 ? blocks - 1 : first;
            lastNew = blocks - 1;
        }
    }
    ParagraphChange change;
    if (withRelayout && relaid_)
        change.formats = relaidFormats(first, lastNew);
    if (first < 0)
        return change;
    // Behind what changed, the paragraphs are the same ones in both.
    const int lastOld = lastNew + int(lastStep_.size()) - blocks;
    const int oldCount = lastOld - first + 1;
    const int newCount = lastNew - first + 1;
    const platform::RichContent now = platform::AsReadBack(editor_.paragraphs(first, newCount));
    auto sameText = [](const platform::RichParagraph& a, const platform::RichParagraph& b) {
        return a.runs == b.runs && a.mark == b.mark;
    };
    auto keepFormat
        = [&](const platform::RichParagraph& before, const platform::RichParagraph& after, int at) {
              if (!(before.format == after.format))
                  change.formats.push_back({ at, before.format, after.format });
          };
    // Paragraphs that kept their text at either end are no part of the change; their formats may be.
    int front = 0;
    while (front < oldCount && front < newCount
        && sameText(lastStep_[size_t(first + front)], now[size_t(front)])) {
        keepFormat(lastStep_[size_t(first + front)], now[size_t(front)], first + front);
        ++front;
    }
    int back = 0;
    // The back loop stops before paragraphs the front loop already took, so no paragraph is
    // counted twice.
    while (back < oldCount - front && back < newCount - front
        && sameText(lastStep_[size_t(first + oldCount - 1 - back)], now[size_t(newCount - 1 - back)])) {
        // Format entries use the paragraph numbers after the step, as ParagraphChange requires.
        keepFormat(lastStep_[size_t(first + oldCount - 1 - back)], now[size_t(newCount - 1 - back)],
            first + newCount - 1 - back);
        ++back;
    }
    change.first = first + front;
    change.before.assign(lastStep_.begin() + first + front, lastStep_.begin() + first + oldCount - back);
    change.after.assign(now.begin() + front, now.begin() + newCount - back);
    return change;
}

std::vector<ParagraphChange::Format> UndoEngine::relaidFormats(int first, int last) const
{
    std::vector<ParagraphChange::Format> formats;
    const QTextDocument& document = *editor_.document();
    // Paragraphs after the changed range are mapped back to their old index by this difference.
    // For example, with 10 paragraphs in lastStep_ and 12 now, shift is -2 and paragraph 8
    // compares with old paragraph 6.
    const int shift = int(lastStep_.size()) - document.blockCount();
    int paragraph = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++paragraph) {
        if (first >= 0 && paragraph >= first && paragraph <= last)
            continue;
        const platform::ParagraphFormat& before
            = lastStep_[size_t(first >= 0 && paragraph > last ? paragraph + shift : paragraph)].format;
        const platform::ParagraphFormat now
            = platform::Clamped(platform::ToParagraphFormat(block.blockFormat()));
        if (!(now == before))
            formats.push_back({ paragraph, before, now });
    }
    return formats;
}

namespace {

// One side of a change in a plain copy of the text.
void applyTo(platform::RichContent& text, const ParagraphChange& change, bool undoing)
{
    // Undoing swaps the roles: `after` is taken out and `before` goes back in.
    const platform::RichContent& removed = undoing ? change.after : change.before;
    const platform::RichContent& added = undoing ? change.before : change.after;
    auto setFormats = [&] {
        for (const ParagraphChange::Format& f : change.formats)
            text[size_t(f.paragraph)].format = undoing ? f.before : f.after;
    };
    // Format entries use the numbering after the step. On undo the text is still in that state
    // before the swap; on redo it is in that state only after the swap.
    if (undoing)
        setFormats();
    const auto at = text.begin() + change.first;
    // Erases the removed paragraphs at `first` and inserts the added ones at the position erase
    // returns.
    text.insert(text.erase(at, at + qsizetype(removed.size())), added.begin(), added.end());
    if (!undoing)
        setFormats();
}

} // namespace

void UndoEngine::apply(const ParagraphChange& change, bool undoing)
{
    const platform::RichContent& removed = undoing ? change.after : change.before;
    const platform::RichContent& added = undoing ? change.before : change.after;
    auto setFormats = [&] {
        for (const ParagraphChange::Format& f : change.formats) {
            // Indents alone are left to the margins, which the window lays on every paragraph after
            // an undo or a redo: a margin step or a relayout then costs no layout of the whole score.
            const bool indentsAlone = f.before.lineSpacing == f.after.lineSpacing;
            // A format change that keeps the line spacing is skipped when the host can re-apply
            // margins. relaid_ is set so the next tracked snapshot compares formats again.
            if (indentsAlone && host_.JzRTB) {
                relaid_ = true;
                continue;
            }
            editor_.setParagraphFormat(f.paragraph, undoing ? f.before : f.after);
        }
    };
    // One edit: the view lays out what changed once.
    QTextCursor edit(editor_.document());
    edit.beginEditBlock();
    // Formats are set on the side of the swap where their paragraph numbers are valid, as in
    // applyTo.
    if (undoing)
        setFormats();
    if (!removed.empty() || !added.empty())
        editor_.replaceParagraphs(change.first, int(removed.size()), added);
    if (!undoing)
        setFormats();
    edit.endEditBlock();
}

void UndoEngine::TakeUndoSnapShot()
{
    // Copied by value, unlike GetXjxInfo's reference to scan_.info.
    const XjxInfo r = GetXjxInfo();
    if (undo_.empty())
        pushBase();
    ParagraphChange change = changeSinceLastStep(true);
    // A change that returned the text to lastStep_ leaves no step, except for a drum step, which
    // is recorded without a text change.
    if (!drumFlag_ && change.empty()) {
        changed_.clear();
        relaid_ = false;
        return;
    }
    UndoStep e;
    // For example, "1234" to "1294" gives 2 matching from the left. The right is then counted on
    // "34" and "94", giving 1.
    e.MatchingXjxCharsFromLeft = MatchingChars(lastXjxStr_, r.XjxStr, false);
    e.MatchingXjxCharsFromRight = MatchingChars(
        lastXjxStr_.mid(e.MatchingXjxCharsFromLeft), r.XjxStr.mid(e.MatchingXjxCharsFromLeft), true);
    // lastStep_ is advanced to the document's text, so the next diff starts from here.
    applyTo(lastStep_, change, false);
    changed_.clear();
    relaid_ = false;
    e.Change = std::move(change);
    e.TextXjxBlock_BeforeChange = lastXjxStr_;
    e.TextXjxBlock_AfterChange = r.XjxStr;
    e.XjLong_BeforeChange = lastXjCount_;
    e.XjLong_AfterChange = r.XJInteger;
    e.SelStart_BeforeChange = lastSel_.start;
    e.SelLength_BeforeChange = lastSel_.length;
    e.SelXjxStart_BeforeChange = lastSel_.xjStart;
    e.SelXjxLength_BeforeChange = lastSel_.xjLength;
    e.SelStart_AfterChange = editor_.SelStart();
    e.SelLength_AfterChange = editor_.SelLength();
    e.SelXjxStart_AfterChange = r.XjxSelStart;
    e.SelXjxLength_AfterChange = r.XjxSelLength;
    const Margins after = headerMargins();
    e.SelIndent_BeforeChange = marginsBefore_.left;
    e.SelRightIndent_BeforeChange = marginsBefore_.right;
    e.SelIndent_AfterChange = after.left;
    e.SelRightIndent_AfterChange = after.right;
    e.DrumStep = drumFlag_;
    // lastSel_ is copied before it is overwritten below, for the bar inference.
    const Selection before = lastSel_;
    undo_.push_back(std::move(e));

    inferBarChange(before.xjStart, r.XjxSelStart, before.xjLength, lastXjCount_, r.XJInteger);
    if (drumFlag_)
        emit XJDrumChanged(r.XjxSelStart, 0);

    // A new step discards everything that could be redone.
    redo_.clear();
    lastXjxStr_ = r.XjxStr;
    lastXjCount_ = r.XJInteger;
    lastSel_ = curSel_ = { editor_.SelStart(), editor_.SelLength(), r.XjxSelStart, r.XjxSelLength };
    marginsBefore_ = after;
    emit StateChanged();
    // The edit may have moved the caret into another bar while the step was pending.
    announceCaretBar();
}

void UndoEngine::inferBarChange(int s0, int s1, int n0, int c0, int c1)
{
    // Nothing is reported when the bar count is unchanged.
    if (c0 == c1)
        return;
    int& p = inferPosition_;
    int& q = inferCount_;
    int delAt = 0, delN = 0, addAt = 0, addN = 0;
    // When the caret moved while the step was pending, the position and count kept from the
    // previous inference are used; a zero in either is first replaced by s0 and c0.
    if (moved_) {
        if (p == 0)
            p = s0;
        if (q == 0)
            q = c0;
        if (s0 == p) {
            delAt = addAt = p;
            delN = q - c1;
        } else if (p < s0) {
            delAt = addAt = p;
            addN = c1 - q;
        } else {
            delAt = addAt = s0;
            delN = q - c1;
        }
        p = s1;
        q = c1;
    } else if (n0 > 0) {
        if (s1 == s0 || s0 < s1) {
            delAt = addAt = s0;
            delN = n0;
            addN = s1 - s0;
            p = s0;
            q = c1;
        }
    } else {
        // Without a selection, a bar count change with the caret in place is one bar. For example,
        // s0 = s1 = 4, c0 = 10 and c1 = 9 give one deletion at 4; s0 = 6 and s1 = 4 give two
        // deletions at 4.
        if (s1 == s0) {
            delAt = addAt = s0;
            delN = c0 >= c1 ? 1 : 0;
            addN = c0 < c1 ? 1 : 0;
        } else if (s1 < s0) {
            delAt = addAt = s1;
            delN = s0 - s1;
        } else {
            delAt = addAt = s0;
            addN = s1 - s0;
        }
        p = delAt;
        q = c1;
    }
    emit XJChanged(delAt, delN, addAt, addN, s1, 0);
}

void UndoEngine::NullShot()
{
    // A pending text edit is taken as its own step first; drumFlag_ then forces a step even though
    // nothing changed.
    FlushSnapshot();
    drumFlag_ = true;
    onTimer();
    drumFlag_ = false;
}

void UndoEngine::undo(int n)
{
    FlushSnapshot();
    if (undo_.size() <= 1 || n <= 0)
        return;
    // n is capped to the steps above the base entry.
    const int onXj = applySteps(true, std::min(n, int(undo_.size()) - 1));
    // Storing the bar keeps announceCaretBar from repeating the signal emitted here.
    announcedXj_ = onXj;
    emit OnXjChanged(onXj);
    if (host_.JzRTB)
        host_.JzRTB();
}

void UndoEngine::Redo(int n)
{
    FlushSnapshot();
    if (redo_.empty() || n <= 0)
        return;
    // Redo emits no OnXjChanged; the bar is reported only through the step signals.
    applySteps(false, std::min(n, int(redo_.size())));
    if (host_.JzRTB)
        host_.JzRTB();
}

int UndoEngine::applySteps(bool undoing, int n)
{
    // Changes made while steps are applied do not start the timer, because onChange stops it while
    // not tracking.
    tracking_ = false;
    timer_.stop();
    std::vector<UndoStep>& from = undoing ? undo_ : redo_;
    std::vector<UndoStep>& to = undoing ? redo_ : undo_;
    const int aType = undoing ? -1 : 1;
    // A drum step is reported with the caret's bar after it on undo, before the redo on redo.
    int onXj = GetXjxInfo().OnXj;
    // Where the document moved away from the text of the last step untracked, it goes back with the
    // first step shown. The indents of a relayout stay: the margins go on again after every undo and
    // redo, and the next step still records them.
    std::optional<ParagraphChange> untracked = changeSinceLastStep(false);
    // Steps that changed no text (drum steps), with nothing untracked to put back, leave the caret, the
    // selection and the view as they are.
    const bool textless = untracked->empty()
        && std::all_of(from.end() - n, from.end(), [](const UndoStep& step) { return step.Change.empty(); });
    // The steps that the text of the last step has and the document not yet.
    size_t shown = to.size();
    for (int i = 0; i < n; ++i) {
        to.push_back(std::move(from.back()));
        from.pop_back();
        const UndoStep& e = to.back();
        // lastStep_ follows every step, while the document catches up only at the points below.
        applyTo(lastStep_, e.Change, undoing);
        const bool barsChanged = e.XjLong_BeforeChange != e.XjLong_AfterChange;
        if (undoing)
            applyMargins(e.SelIndent_BeforeChange, e.SelRightIndent_BeforeChange);
        else
            applyMargins(e.SelIndent_AfterChange, e.SelRightIndent_AfterChange);
        // The editor shows a step when an event handler may read it, and at the end. Its caret moves
        // as a whole text read back moves it, so the selection the engine keeps is the same: to the
        // start, then to the step's selection.
        if (!textless && (e.DrumStep || barsChanged || i + 1 == n)) {
            editor_.resetCursor();
            ownSelection_ = true;
            if (untracked) {
                // First the document goes back to lastStep_'s text from before this call, and only
                // then are the moved steps replayed on it.
                apply(*untracked, true);
                untracked.reset();
            }
            for (; shown < to.size(); ++shown)
                apply(to[shown].Change, undoing);
            ownSelection_ = false;
            changed_.clear();
            // The selection is set from the step's own record, so it matches the side of the step
            // now shown.
            if (undoing)
                editor_.select(e.SelStart_BeforeChange, e.SelLength_BeforeChange);
            else
                editor_.select(e.SelStart_AfterChange, e.SelLength_AfterChange);
            const int after = GetXjxInfo().OnXj;
            if (undoing)
                onXj = after;
        }
        if (e.DrumStep)
            emit XJDrumChanged(onXj, aType);
        else if (barsChanged)
            emit XJChanged(0, 0, 0, 0, 0, aType);
        // The last step's bars follow each step, so the next snapshot diffs against the state now
        // shown.
        lastXjxStr_ = undoing ? e.TextXjxBlock_BeforeChange : e.TextXjxBlock_AfterChange;
        lastXjCount_ = undoing ? e.XjLong_BeforeChange : e.XjLong_AfterChange;
    }
    tracking_ = true;
    // The caret the step puts back stands where a caret the user moves may stand.
    if (!textless)
        editor_.settleCaret();
    emit StateChanged();
    return onXj;
}

void UndoEngine::JpColor(const notation::ColorScheme& MyColor, bool IsChangJp)
{
    const bool saved = host_.header ? host_.header->ScoreSaved : true;
    RecordStep([&] {
        GetXjxInfo();
        // A copy of the line table, taken before any colour is set.
        const std::vector<LineInfo> table = scan_.LineTable;
        const int start = editor_.SelStart();
        const int length = editor_.SelLength();
        // The selections made for colouring do not reach onSelChange.
        ownSelection_ = true;
        const QColor notationColor = StoredColor(MyColor.JpLineColor);
        const QColor lyricColor = StoredColor(MyColor.LyricLineColor);
        for (const LineInfo& line : table) {
            // Only lines of the kind asked for are recoloured.
            if (line.IsJpLine != IsChangJp)
                continue;
            editor_.select(line.LineStart, line.LineLen);
            editor_.setSelColor(IsChangJp ? notationColor : lyricColor);
        }
        editor_.select(start, length);
        ownSelection_ = false;
    });
    if (host_.header)
        host_.header->ScoreSaved = saved;
}

void UndoEngine::KeyDown(int& KeyCode, int Shift)
{
    // Z and Y with Shift equal to 2 run one undo or one redo and swallow the key.
    if (KeyCode == keys::Z && Shift == 2) {
        undo(1);
        KeyCode = 0;
        return;
    }
    if (KeyCode == keys::Y && Shift == 2) {
        Redo(1);
        KeyCode = 0;
        return;
    }
    // These keys only take the pending step; they get no notation handling.
    if (isFlushKey(KeyCode)) {
        FlushSnapshot();
        return;
    }
    if (KeyCode == 0 || !CaretOnNotationLine())
        return;
    // The input-method key skips recording the bar state before the edit.
    if (KeyCode != keys::InputMethod)
        Get_SelJPFormBegin_and_SelJPToEnd();
    NotationKeyInput(KeyCode, Shift);
}

void UndoEngine::NotationKeyInput(int& KeyCode, int Shift)
{
    const int start = editor_.SelStart();
    GlyphDescriptor before;
    if (start > 0) {
        // Reading through mirror_ leaves the editor's selection alone, so no SelChange fires.
        mirror_.select(start - 1, 1);
        // At the start of the text, `before` stays default-constructed.
        before = DecodeNoteGlyph(mirror_.SelText().front().unicode(), true);
    }
    const NotationKey action = NotationKeyAction(KeyCode, Shift, before, editor_.SelLength() > 0);
    if (action.insert) {
        // The key types in the font it sets, at the size of the text it follows.
        platform::RunFormat typed = editor_.insertionFormat();
        if (action.font)
            typed.font = *action.font;
        // A refused insertion is swallowed before anything changes, including the font.
        if (!editor_.acceptsTyping(QString(*action.insert), typed)) {
            KeyCode = 0;
            return;
        }
    }
    // The font is set before the insertion, so the inserted character takes it.
    if (action.font)
        editor_.setSelFontName(*action.font);
    if (action.insert)
        editor_.setSelText(QString(*action.insert));
    if (action.inputMethod)
        platform::Prompts::current().information(kInputMethodMessage);
    if (action.swallow)
        KeyCode = 0;
}

void UndoEngine::KeyUp(int& KeyCode, int)
{
    // Acts only on Left or Right with a bare caret on a notation line.
    if ((KeyCode != keys::Left && KeyCode != keys::Right) || editor_.SelLength() > 0
        || !CaretOnNotationLine())
        return;
    if (KeyCode == keys::Left)
        MoveCaretBeforeSymbolRun(editor_);
    else
        MoveCaretAfterSymbolRun(editor_);
}

} // namespace tunvale::editor
