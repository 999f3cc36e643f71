/*
 * Renders a PNG specimen sheet. A few lines of jianpu are set in the notation fonts through a
 * QTextDocument and drawn at 1.5 times size, and below them comes one grid per notation family,
 * showing each character the grid chooses with its hex code. Note characters are computed from
 * block, octave row, duration and degree, and the same layout decides which note codes the grids
 * show. The image height is worked out before painting: the melody's zoomed height plus each
 * grid's height. Every notation font must load, or no image is made.
 */
#include "tests/tools/command_registry.h"

#include "platform/desktop/notation_fonts.h"
#include "platform/settings/program_folder.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

using namespace tunvale;

namespace {

// The family names that the melody's runs use; n() writes in kNote.
const QString kNote = QStringLiteral("KORVA_Note");
const QString kSymbol = QStringLiteral("KORVA_Note_Symbol");
const QString kGrace = QStringLiteral("KORVA_Note_yy");
const QString kGraceGroup = QStringLiteral("KORVA_Note_yy1");

// The point size of every run that is given no size of its own.
constexpr double kNotationPoints = 32;
// The width of the image in pixels; the melody's zoomed text width and the grids' 18 columns both
// fill it.
constexpr int kWidth = 2016;
// The jianpu lines are drawn larger than the grid so their details can be judged.
constexpr double kMelodyZoom = 1.5;

// Makes one UTF-16 unit from the code; every code used here is below 0x10000.
QString ch(int code) { return QString(QChar(char16_t(code))); }

// A note by its fields: block of the slur or triplet form, octave row, duration index, degree.
QString note(int degree, int row = 0, int dur = 0, int block = 0)
{
    // Each block spans 294 codes, each row 42 and each duration 7. So note(5, Mid, 1, SlurStart)
    // is 0x4E00 + 294 + 7 + 4, which is 0x4E00 + 305.
    return ch(0x4E00 + block * 294 + row * 42 + dur * 7 + degree - 1);
}

// Block numbers for note(); the melody also passes some blocks as bare numbers, such as 9 and 10.
enum Block { Plain = 0, SlurStart = 1, InSlur = 2, SlurEnd = 3, Junction = 4, TripletFirst = 8 };
enum Row { Mid = 0, Down1 = 1, Down2 = 2, Up1 = 4, Up2 = 5 };

struct Run {
    QString family;
    QString text;
    double points = kNotationPoints;
};

class SpecimenText
{
public:
    // doc_ is declared before cursor_, so the document already exists when the cursor is built on
    // it.
    SpecimenText()
        : cursor_(&doc_)
    {
        doc_.setDocumentMargin(24);
    }

    // Each call appends text at the cursor in its own family and size; returning *this lets calls
    // be chained.
    SpecimenText& add(const QString& family, const QString& text, double points = kNotationPoints)
    {
        QTextCharFormat format;
        format.setFontFamilies({ family });
        format.setFontPointSize(points);
        cursor_.insertText(text, format);
        return *this;
    }
    SpecimenText& n(const QString& text) { return add(kNote, text); }
    SpecimenText& newLine()
    {
        // Starts a new paragraph, so the next run begins a new line.
        cursor_.insertBlock();
        return *this;
    }
    QTextDocument& document() { return doc_; }

private:
    QTextDocument doc_;
    QTextCursor cursor_;
};

const QString kSpacer = ch(0x6351);
const QString kBar = ch(0x6352);
const QString kDash = ch(0x6353);

// A short melody of our own that shows the signs a score uses most.
void writeMelody(SpecimenText& t)
{
    // The title and lyric lines are set in the song font, and the notation in the notation
    // families.
    const QString song = platform::kSongFontName;
    t.add(song, QStringLiteral("山 间 小 调"), 20).newLine();
    t.n(ch(0x634F) + ch(0x6344) + kSpacer + ch(0x62BB)).add(kSymbol, ch(0x5F87)).newLine();

    t.add(kSymbol, QStringLiteral("/"));
    t.n(ch(0x6357) + note(5, Mid, 1, SlurStart) + note(6, Mid, 1, SlurEnd) + kSpacer + note(1, Up1, 1)
        + note(6, Mid, 1) + kBar);
    t.n(note(5, Mid, 1) + ch(0x62C3) + note(3, Mid, 2) + kSpacer + note(2) + kBar);
    // The three notes use block 8 (TripletFirst) and the two blocks after it.
    t.n(note(1, Mid, 1, TripletFirst) + note(2, Mid, 1, 9) + note(3, Mid, 1, 10) + kSpacer);
    // A grace note is written in its own family, just before the note it leads into.
    t.add(kGrace, note(6, Mid, 1, 2)).n(note(5) + kBar);
    t.n(note(6, Mid, 0, SlurStart) + ch(0x6356) + ch(0x6355) + note(6, Mid, 0, InSlur)
        + note(5, Mid, 0, SlurEnd));
    t.n(ch(0x6363) + note(3, Mid, 1, InSlur) + note(2, Mid, 1, InSlur) + ch(0x6354)
        + note(1, Mid, 0, InSlur));
    t.n(ch(0x636D) + note(2, Mid, 1, InSlur) + note(3, Mid, 1, InSlur) + ch(0x6354) + note(1, Mid, 0, InSlur)
        + ch(0x635D));
    t.newLine();
    t.add(song, QStringLiteral("   山 间  流 水 响， 风 吹  过 林 梢，  月 儿  弯 弯  照， 照 回  家"), 14)
        .newLine();

    t.add(kSymbol, QStringLiteral("-"));
    t.n(kBar + note(6, Down1, 1) + note(5, Down1, 2) + note(3, Down1, 2) + kSpacer + ch(0x622B)
        + note(4, Mid, 1) + ch(0x62CF) + kBar);
    t.add(kSymbol, QStringLiteral("IFF")).n(note(2, Up2, 0) + kSpacer).add(kSymbol, QStringLiteral("BF"));
    t.n(note(7, Down2, 3) + note(1, Mid, 3) + note(2, Mid, 3) + note(3, Mid, 3) + kSpacer + ch(0x6300)
        + kBar);
    t.add(kSymbol, QStringLiteral("G")).n(note(1, Up1, 0)).add(kSymbol, QStringLiteral("9")).n(note(7));
    // Two grace notes, at blocks 0 and 4, are written in the grace-group family.
    t.add(kGraceGroup, note(1, Mid, 2, 0) + note(2, Mid, 2, 4)).n(note(3) + ch(0x62FE) + kBar);
    t.add(kSymbol, ch(0x5FEB)).n(note(5) + kDash + kDash + kDash + ch(0x6358));
    t.add(kSymbol, QStringLiteral("JFF"))
        .n(note(4, Mid, 1) + ch(0x629F) + ch(0x62DA) + ch(0x62E0) + ch(0x62E6));
    t.n(ch(0x62AC) + ch(0x635A)).newLine();

    t.n(ch(0x6374) + ch(0x635B) + note(3, Up1, 1, SlurStart) + note(2, Up1, 1, Junction)
        + note(1, Up1, 1, InSlur));
    t.add(kGrace, note(2, Up1, 1, 3)).n(note(6, Mid, 1, SlurEnd) + kBar);
    t.n(note(5, Mid, 1, 11) + note(6, Mid, 1, 12) + note(5, Mid, 1, 13) + ch(0x6354)
        + note(3, Mid, 0, SlurEnd));
    t.n(ch(0x635C)).add(kSymbol, ch(0x5F96)).n(note(5, Down1, 0) + kDash + ch(0x6384));
    t.add(kSymbol, ch(0x5F8E)).n(note(1, Mid, 1) + note(2, Mid, 1) + kSpacer + note(3, Mid, 0) + ch(0x637F));
    t.n(ch(0x6376) + ch(0x6359)).newLine();
}

// Every character a family maps, except that of the note codes only every form of each block is shown:
// each duration in the middle octave and each octave as a quarter, one degree each.
std::vector<int> familyCodes(const QRawFont& raw)
{
    // First, the printable ASCII codes that the font maps.
    std::vector<int> codes;
    for (int code = 0x20; code < 0x7F; ++code) {
        if (raw.supportsCharacter(QChar(char16_t(code))))
            codes.push_back(code);
    }
    // Then every code the font maps from 0x4E00 up to 0x63FF.
    for (int code = 0x4E00; code < 0x6400; ++code) {
        if (!raw.supportsCharacter(QChar(char16_t(code))))
            continue;
        // n indexes the note layout: block n / 294, row (n % 294) / 42, duration (n % 42) / 7,
        // with n % 7 as the degree less one.
        const int n = code - 0x4E00;
        const int block = n / 294, row = (n % 294) / 42, dur = (n % 42) / 7;
        // Up to 0x5E13, the last code of block 13, a code is kept only if it is in the middle row
        // or at duration 0, and only if degree - 1 equals (block + row + dur) % 7. For block 1,
        // row 4, duration 0, that keeps degree 6 alone. Codes above 0x5E13 are all kept.
        if (code <= 0x5E13 && ((row != 0 && dur != 0) || n % 7 != (block + row + dur) % 7))
            continue;
        codes.push_back(code);
    }
    return codes;
}

constexpr int kCellWidth = 112;
constexpr int kCellHeight = 124;
constexpr int kGlyphPixels = 56;
// 2016 / 112 gives 18 cells per row.
constexpr int kColumns = kWidth / kCellWidth;

int gridHeight(const std::vector<int>& codes)
{
    // A 40-pixel title band, plus one cell height for each row that holds any code: 37 codes take
    // 3 rows, so 40 + 3 * 124 = 412.
    return 40 + int((codes.size() + kColumns - 1) / kColumns) * kCellHeight;
}

void drawGrid(
    QPainter& painter, int top, const QString& family, const QRawFont& raw, const std::vector<int>& codes)
{
    painter.setPen(Qt::black);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
    painter.drawText(12, top + 28, family);
    QFont label(QStringLiteral("DejaVu Sans Mono"));
    label.setPixelSize(11);
    for (size_t i = 0; i < codes.size(); ++i) {
        const int x = int(i % kColumns) * kCellWidth;
        const int y = top + 40 + int(i / kColumns) * kCellHeight;
        painter.setPen(QColor(220, 220, 220));
        painter.drawRect(x, y, kCellWidth - 1, kCellHeight - 1);
        painter.setPen(QColor(235, 200, 200));
        // The baseline lies 8 pixels below the cell's top plus the font's ascent, so glyphs sit at
        // the same height in every cell, and a pale line marks it.
        const double baseline = y + 8 + raw.ascent();
        painter.drawLine(QPointF(x + 1, baseline), QPointF(x + kCellWidth - 2, baseline));
        // Drawn as a glyph run: text drawing skips the marks of zero advance (ornaments, accents, the
        // fermata) that sit over the following note.
        const QList<quint32> glyphs = raw.glyphIndexesForString(ch(codes[i]));
        const QRectF ink = raw.boundingRect(glyphs.value(0));
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions({ QPointF(0, 0) });
        painter.setPen(Qt::black);
        // The glyph is centred by its ink rather than by its advance, at x + (112 - ink width) / 2
        // - ink left, so marks of zero advance also land in the middle of the cell.
        painter.drawGlyphRun(QPointF(x + (kCellWidth - ink.width()) / 2 - ink.left(), baseline), run);
        painter.setFont(label);
        painter.setPen(QColor(40, 40, 160));
        // The label is the code in four uppercase hex digits, such as 4E00.
        painter.drawText(QRectF(x, y + kCellHeight - 16, kCellWidth, 14), Qt::AlignCenter,
            QStringLiteral("%1").arg(codes[i], 4, 16, QLatin1Char('0')).toUpper());
    }
}

int specimen(const QStringList& args)
{
    if (args.size() != 1) {
        scoretool::err(QStringLiteral("usage: scoretool specimen OUT.png"));
        return 2;
    }
    scoretool::SetDataOutput(args[0]);
    // Any notation family that fails to load stops the sheet before anything is drawn.
    const QStringList missing = platform::loadNotationFonts();
    if (!missing.isEmpty()) {
        scoretool::err(QStringLiteral("missing notation fonts: %1").arg(missing.join(QStringLiteral(", "))));
        return 1;
    }

    SpecimenText melody;
    // The text is laid out at 2016 / 1.5 = 1344 wide, so that drawn at 1.5 times size below it
    // fills the image's width.
    melody.document().setTextWidth(kWidth / kMelodyZoom);
    writeMelody(melody);
    // Every height is added up before the image is created, since QImage needs its final size.
    const int melodyHeight = int(melody.document().size().height() * kMelodyZoom);

    std::vector<QRawFont> raws;
    std::vector<std::vector<int>> grids;
    int height = melodyHeight;
    for (const QString& family : platform::notationFontFamilies()) {
        // Each family is read from its TTF file in the program's data folder at 56 pixels; the
        // grid draws with this raw font.
        raws.emplace_back(
            platform::ProgramFolder::dataPath(QStringLiteral("fonts/%1.ttf").arg(family)), kGlyphPixels);
        grids.push_back(familyCodes(raws.back()));
        height += gridHeight(grids.back());
    }

    QImage image(kWidth, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // save and restore keep the zoom away from the grids drawn after the melody.
    painter.save();
    painter.scale(kMelodyZoom, kMelodyZoom);
    melody.document().drawContents(&painter);
    painter.restore();
    int top = melodyHeight;
    for (size_t i = 0; i < grids.size(); ++i) {
        // The grids follow the melody in the order notationFontFamilies gives, which is also the
        // order of `raws` and `grids`.
        drawGrid(painter, top, platform::notationFontFamilies()[int(i)], raws[i], grids[i]);
        top += gridHeight(grids[i]);
    }
    painter.end();
    if (!image.save(args[0], "PNG")) {
        scoretool::err(QStringLiteral("cannot write %1").arg(args[0]));
        return 1;
    }
    // Prints the path and the pixel size of the written image.
    scoretool::out(QStringLiteral("%1: %2 x %3").arg(args[0]).arg(kWidth).arg(height));
    return 0;
}

} // namespace

SCORETOOL_COMMAND("specimen", "OUT.png   sheet of every notation family and a few lines of jianpu", specimen);
