/*
 * Lays the main window out from twips to pixels and keeps the score views' wrap and paragraph
 * indents in step with the right cover. applyLayout turns the client and frame sizes into twips,
 * lets LayoutMainForm compute the rectangles and places every widget from them. It also records
 * the right cover's width in rightCoverTwips_, which marginIndents and wrapScoreViews read. JzRTB
 * lays the indents onto the paragraphs and records the cover it used in laidCoverTwips_. It needs
 * applyLayout to have run first so that width is current. MakeWorkingCopy and RestoreScoreView
 * swap the playback view in front of the editor and back around a playback, keeping the saved
 * flag.
 */
#include "app/editor/window/main_form.h"

#include "app/drums/bar_strip.h"
#include "app/editor/actions/menu_items.h"
#include "app/editor/editing/paragraph_indents.h"
#include "app/editor/editing/stored_color.h"
#include "app/editor/window/main_toolbar.h"
#include "app/editor/window/status_panels.h"
#include "app/editor/window/wheel_filter.h"
#include "app/editor/window/window_geometry.h"
#include "app/frame/process_state.h"
#include "app/frame/score_file_commands.h"
#include "platform/desktop/dpi.h"
#include "platform/richtext/rich_text_content.h"
#include "platform/richtext/rich_text_edit.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTimer>

#include <margin_ruler.h>

#include <cmath>

namespace tunvale::editor {

// 1440 twips make an inch, so at 96 dpi one pixel is 15 twips.
double MainForm::twipsPerPixel() const { return 1440.0 / platform::GetDpi(); }

void MainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    applyLayout();
}

bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Each resize of the client area lays the widgets out at once and restarts marginTimer_, so a
    // run of resizes keeps putting off what the timer triggers.
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        applyLayout();
        marginTimer_->start();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::applyLayout()
{
    QWidget* client = centralWidget();
    const double tpp = twipsPerPixel();
    const auto& start = frame::Process().start;
    // Rounds to the nearest pixel: 1440 twips at 15 twips per pixel give 96.
    const auto toPixels = [tpp](double twips) { return static_cast<int>(std::lround(twips / tpp)); };
    const auto place = [&](QWidget* widget, const TwipsRect& r) {
        widget->setGeometry(toPixels(r.left), toPixels(r.top), std::max(0, toPixels(r.width)),
            std::max(0, toPixels(r.height)));
    };

    // Every size handed to LayoutMainForm is in twips: pixels times twips per pixel.
    LayoutInput in;
    in.SW = client->width() * tpp;
    in.SH = client->height() * tpp;
    in.W = frameGeometry().width() * tpp;
    in.H = frameGeometry().height() * tpp;
    in.PW = start.PageWidthTwips;
    in.PH = start.PageHeightTwips;
    in.SB = start.ScrollBarTwips;
    in.mode = state_.ToolbarMode;
    in.toolbarHeight = toolbar_->sizeHint().height() * tpp;
    in.toolbarVisible = !toolbar_->isHidden();
    in.rulerHeight = marginRuler_->bcHeight();
    in.rulerVisible = !marginRuler_->isHidden();
    in.stripChecked = action(QStringLiteral("GroupBar"), 0)->isChecked();
    in.statusChecked = action(QStringLiteral("GroupBar"), 1)->isChecked();
    in.statusHeight = statusPanels_->sizeHint().height() * tpp;
    in.stripHeight = barStripBox_->height() * tpp;
    in.sliderHeight = barStrip_->height() * tpp;
    in.tiled = action(QStringLiteral("Other"))->isChecked();

    const LayoutResult out = LayoutMainForm(in);
    setMinimumSize(toPixels(out.minWidth), toPixels(out.minHeight));
    toolbar_->setGeometry(0, 0, client->width(), toPixels(in.toolbarHeight));
    toolbar_->setVisible(out.toolbarVisible);
    marginRuler_->setVisible(out.rulerVisible);
    statusPanels_->setVisible(out.statusVisible);
    statusPanels_->setGeometry(
        0, client->height() - toPixels(in.statusHeight), client->width(), toPixels(in.statusHeight));
    barStripBox_->setVisible(out.stripVisible);
    place(covers_[0], out.cover0);
    place(covers_[1], out.cover1);
    // Kept for marginIndents and wrapScoreViews; it is set before wrapScoreViews runs below, so
    // the wrap sees this layout's cover.
    rightCoverTwips_ = out.cover1.width;
    place(barStripBox_, out.strip);
    barStrip_->setGeometry(0, 0, toPixels(out.sliderWidth), barStrip_->height());
    placeScoreView(editorView_, out.editor, client->width());
    placeScoreView(playbackView_, out.editor, client->width());
    wrapScoreViews();
    graceBox_->setGeometry(0, graceBox_->y(), graceBox_->width(), toPixels(out.yyPic.height));
    if (out.lineShow) {
        place(tiledViewBox_, *out.lineShow);
        place(tiledView_, *out.lineShowText);
    }
    // The ruler keeps its strip's height; its left is the editor's, where the page starts.
    marginRuler_->setGeometry(0, 0, client->width(), marginRuler_->height());
    marginRuler_->setBcLeft(static_cast<int>(std::lround(out.editor.left)));
    // The covers and the bar strip must lie above both score views, which were just moved, so they
    // hide the text's stretch beyond the page.
    covers_[1]->raise();
    covers_[0]->raise();
    barStripBox_->raise();
}

void MainForm::placeScoreView(platform::RichTextEdit* view, const TwipsRect& page, int clientWidth)
{
    const double tpp = twipsPerPixel();
    const int left = static_cast<int>(std::lround(page.left / tpp));
    const int width = static_cast<int>(std::lround(page.width / tpp));
    const int top = static_cast<int>(std::lround(page.top / tpp));
    const int height = std::max(0, static_cast<int>(std::lround(page.height / tpp)));
    // Lines wrap as on the page whatever the window's width, and before the window is first shown:
    // a score opens laid out, with the bars it will show. A window narrower than the page shows what
    // fits, with a scroll bar to reach the line ends; a wide one has no horizontal scroll bar.
    const bool narrow = left + width > clientWidth;
    // With left 100, width 700 and a client 750 wide, the view is narrow: it gets 650 pixels and a
    // scroll bar when needed.
    view->setGeometry(left, top, std::max(0, narrow ? clientWidth - left : width), height);
    view->setLineWrapMode(QTextEdit::FixedPixelWidth);
    view->setHorizontalScrollBarPolicy(narrow ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void MainForm::wrapScoreViews()
{
    // The margins follow a resize only once the resizes in a row are over, and until then the right
    // indents keep the cover of the wider window: wrapped at the narrower one, the lines would be
    // narrower than the page's, the text taller than the measure that let it in and than Qt's layout
    // ever finishes.
    const double cover = std::max(rightCoverTwips_, laidCoverTwips_);
    const double pageWidth = frame::Process().start.PageWidthTwips;
    // For a page 9000 twips wide, a cover of 1500 and 15 twips per pixel, the wrap is 700 pixels;
    // it is at least 1 even for an empty page.
    const int wrap = std::max(1, static_cast<int>(std::lround((pageWidth + cover) / twipsPerPixel())));
    for (platform::RichTextEdit* view : { editorView_, playbackView_ }) {
        // Every new wrap width lays the whole text out again.
        if (view->lineWrapColumnOrWidth() != wrap)
            view->setLineWrapColumnOrWidth(wrap);
    }
}

void MainForm::MakeWorkingCopy()
{
    auto& header = frame::Process().ScoreHeader;
    // The saved flag is kept here and put back by RestoreScoreView, so the copies made around a
    // playback leave it as it was.
    header.ScoreSavedKept = header.ScoreSaved;
    const platform::RichContent score = platform::ExtractContent(*editorView_->document());
    platform::SetContent(*playbackView_->document(), score);
    // The playback view's caret sits where the editor's selection starts, with nothing selected.
    playbackView_->box().select(editor().SelStart(), 0);
    platform::SetContent(*workingCopy_.document(), score);
    playbackView_->show();
    playbackView_->raise();
    covers_[1]->raise();
    covers_[0]->raise();
    barStripBox_->raise();
    statusPanels_->setEditPanelsEnabled(false);
}

void MainForm::RestoreScoreView()
{
    editorView_->raise();
    playbackView_->hide();
    covers_[1]->raise();
    covers_[0]->raise();
    barStripBox_->raise();
    // The editor's viewport gets the wheel hook again when it comes back to the front.
    HookWheel(editorView_->viewport());
    statusPanels_->setEditPanelsEnabled(true);
    auto& header = frame::Process().ScoreHeader;
    header.ScoreSaved = header.ScoreSavedKept;
}

std::pair<int, int> MainForm::layoutIndents(int userRightSpace) const
{
    // Any non-zero userRightSpace gives 200 and 200, whatever the header's margins are.
    if (userRightSpace)
        return { 200, 200 };
    return marginIndents(frame::Process().ScoreHeader);
}

std::pair<int, int> MainForm::marginIndents(const notation::ScoreHeader& header) const
{
    // The cover's width is rounded into the right indent: RightSpace 300 and a cover of 1200.4
    // twips give 1500.
    return { header.LeftSpace, header.RightSpace + static_cast<int>(std::lround(rightCoverTwips_)) };
}

void MainForm::showEditingBackground()
{
    const QColor back = StoredColor(frame::Process().ColorScheme.EditBackColor);
    editorView_->setPageColor(back);
    playbackView_->setPageColor(back);
}

void MainForm::JzRTB(int userRightSpace)
{
    // ScoreSaved is restored on every return, so laying indents never changes whether the score
    // counts as saved.
    const QScopedValueRollback kept(frame::Process().ScoreHeader.ScoreSaved);
    state_.LayoutBusy = true;
    const auto [left, right] = layoutIndents(userRightSpace);
    const auto& header = frame::Process().ScoreHeader;
    editor().setPage(frame::ScorePage(header.LeftSpace, header.RightSpace));
    SetParagraphIndents(*editorView_->document(), left, right);
    SetParagraphIndents(*playbackView_->document(), left, right);
    // The wrap was held at a wider cover when the cover last laid is wider than the current one.
    // After recording the new cover, the wrap is redone. Laid at 1500 and now 900, wrapScoreViews
    // then wraps at 900. With userRightSpace the laid cover becomes 0, so the current cover alone
    // sets the wrap.
    const bool wrapHeld = laidCoverTwips_ > rightCoverTwips_;
    laidCoverTwips_ = userRightSpace ? 0 : rightCoverTwips_;
    if (wrapHeld)
        wrapScoreViews();
    state_.LayoutBusy = false;
}

} // namespace tunvale::editor
