/*
 * Replays a label program command by command over mutable state and collects one Label for each
 * ^XA. run() hands the split commands to apply(), which changes either settings that last for the
 * label or field_, the field being gathered. Text and barcodes wait for ^FS, where finishField()
 * builds the element from field_ and clears it; boxes and graphics are added as soon as their
 * command comes, so their origin and reverse flag must be set before it. Problems with single
 * commands become warnings on the label, and the rest of it goes on.
 */
#include "zpl/interpreter.h"

#include "zpl/commands.h"
#include "zpl/graphic_field.h"
#include "zpl/symbols.h"

#include <QSet>
#include <algorithm>
#include <cctype>
#include <optional>

namespace zpl {

namespace {

// Commands that set up the printer or the media, not what the label shows.
const QSet<QString> kPassedOver = {
    QStringLiteral("PQ"), QStringLiteral("PR"), QStringLiteral("MD"), QStringLiteral("MN"),
    QStringLiteral("MT"), QStringLiteral("MM"), QStringLiteral("PO"), QStringLiteral("PM"),
    QStringLiteral("LT"), QStringLiteral("JA"), QStringLiteral("SD"), QStringLiteral("TA"),
    QStringLiteral("JS"), QStringLiteral("JU"), QStringLiteral("JZ"), QStringLiteral("PF"),
    QStringLiteral("PH"), QStringLiteral("PP"), QStringLiteral("PL"), QStringLiteral("SZ"),
    QStringLiteral("JM"), QStringLiteral("JT"), QStringLiteral("MF"), QStringLiteral("ML"),
    QStringLiteral("MU"), QStringLiteral("FX"), QStringLiteral("HH"), QStringLiteral("HS"),
    QStringLiteral("CD"), QStringLiteral("CT"),
};

// Larger than any label; a program asking for more gets this rather than a font engine
// asked for glyphs of tens of thousands of pixels.
constexpr int kLargestCharacter = 3000;

// Cell height and width at 8 dots/mm of the printer's bitmap fonts.
struct BitmapFont {
    char name;
    int height, width;
};
// An unknown font letter falls back to the first entry, so 'A' has to stay in front.
constexpr BitmapFont kBitmapFonts[] = {
    {'A', 9, 5},   {'B', 11, 7},  {'C', 18, 10}, {'D', 18, 10}, {'E', 28, 15},
    {'F', 26, 13}, {'G', 60, 40}, {'H', 21, 13}, {'P', 20, 18}, {'Q', 28, 24},
    {'R', 35, 31}, {'S', 40, 35}, {'T', 48, 42}, {'U', 59, 53}, {'V', 80, 71},
};

// Missing, empty and unreadable parameters all give an empty optional, which lets callers tell
// them from a real 0 and put in their own default. toInt() also refuses "12.5" and values beyond
// the range of int.
std::optional<int> integer(const QStringList& p, qsizetype i) {
    if (i >= p.size() || p.at(i).isEmpty())
        return std::nullopt;
    bool ok = false;
    const int v = p.at(i).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<double> decimal(const QStringList& p, qsizetype i) {
    if (i >= p.size() || p.at(i).isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = p.at(i).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// Only the first character counts, in upper case, so "no" reads as 'N'.
QChar letter(const QStringList& p, qsizetype i, QChar otherwise) {
    if (i >= p.size() || p.at(i).isEmpty())
        return otherwise;
    return p.at(i).at(0).toUpper();
}

// The default applies only when the parameter is absent or empty; a letter other than Y means no,
// even where the default is yes.
bool yes(const QStringList& p, qsizetype i, bool otherwise) {
    const QChar c = letter(p, i, otherwise ? u'Y' : u'N');
    return c == u'Y';
}

// An unknown letter gives an empty optional rather than Normal, so that callers can fall back to
// the label's default orientation.
std::optional<Orientation> orientation(QChar c) {
    switch (c.toUpper().unicode()) {
    case u'N':
        return Orientation::Normal;
    case u'R':
        return Orientation::Rotated;
    case u'I':
        return Orientation::Inverted;
    case u'B':
        return Orientation::Bottom;
    default:
        return std::nullopt;
    }
}

Orientation orientationOr(const QStringList& p, qsizetype i, Orientation otherwise) {
    if (i >= p.size() || p.at(i).isEmpty())
        return otherwise;
    return orientation(p.at(i).at(0)).value_or(otherwise);
}

// Barcode settings kept from the barcode command until ^FS, since the data arrives in between. The
// bar height is fixed when the command is read, but the module width of linear codes is taken from
// moduleWidth_ only at ^FS.
struct PendingBarcode {
    Symbology symbology = Symbology::Code128;
    Orientation orientation = Orientation::Normal;
    int height = 0;
    bool interpretation = true;
    bool above = false;
    // 'N' makes code128Data() interpret the '>' codes in the data; with another letter the data
    // goes to the encoder untouched.
    QChar mode = u'N';
    int moduleSize = 0;
    int columns = 0;
    int rows = 0;
};

// The optionals tell "not given" from a value. A missing font or orientation is filled from the
// label's defaults at ^FS, and without data nothing is drawn at all; empty data still counts as
// data.
struct Field {
    QPoint origin;
    OriginKind originKind = OriginKind::TopLeft;
    std::optional<QChar> font;
    // Height and width mean something only when font is set; addText() ignores them otherwise.
    int height = 0;
    int width = 0;
    std::optional<Orientation> orientation;
    std::optional<FieldBlock> block;
    std::optional<QChar> hexIndicator;
    bool reverse = false;
    std::optional<PendingBarcode> barcode;
    std::optional<QString> data;
};

// Good for one program only: run() moves the labels out at its end.
class Interpreter {
public:
    explicit Interpreter(QSize defaultSize)
        : defaultSize_(defaultSize) {}

    std::vector<Label> run(const QString& program) {
        for (const Command& c : splitCommands(program))
            apply(c);
        // A program that ends without ^XZ still yields its last label.
        if (open_)
            finishLabel();
        return std::move(labels_);
    }

private:
    // An ^XA inside an open label closes that one first. All settings then return to their
    // starting values, so that nothing carries over from one label to the next; a new setting has
    // to be reset here as well as in its member initializer.
    void startLabel() {
        if (open_)
            finishLabel();
        open_ = true;
        label_ = Label{};
        width_.reset();
        length_.reset();
        home_ = {};
        defaultFont_ = u'A';
        defaultHeight_ = 9;
        defaultWidth_ = 5;
        defaultOrientation_ = Orientation::Normal;
        moduleWidth_ = 2;
        barHeight_ = 10;
        utf8_ = false;
        field_ = Field{};
    }

    // The size is settled only here, so ^PW and ^LL count wherever they stand in the label.
    void finishLabel() {
        label_.size =
            QSize(width_.value_or(defaultSize_.width()), length_.value_or(defaultSize_.height()));
        labels_.push_back(std::move(label_));
        // A moved-from label has unspecified contents, hence the fresh one.
        label_ = Label{};
        open_ = false;
    }

    void warn(const QString& text) { label_.warnings.push_back(text); }

    // Needs field_.data to be set, which finishField() checks. Escapes are resolved on encoded
    // bytes, not characters, so that several can make up one character: with '_' as indicator,
    // "a_41b" becomes "aAb", and in UTF-8 "_C3_A9" becomes a single accented letter.
    QByteArray fieldBytes() const {
        const QString& data = *field_.data;
        QByteArray bytes = utf8_ ? data.toUtf8() : data.toLatin1();
        if (!field_.hexIndicator)
            return bytes;
        const char indicator = char(field_.hexIndicator->toLatin1());
        QByteArray decoded;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // An indicator without two hexadecimal digits behind it stays in the data as an
            // ordinary character. The casts to uchar are needed because isxdigit() is undefined
            // for negative values.
            if (bytes.at(i) == indicator && i + 2 < bytes.size() &&
                std::isxdigit(uchar(bytes.at(i + 1))) && std::isxdigit(uchar(bytes.at(i + 2)))) {
                decoded.append(char(bytes.mid(i + 1, 2).toInt(nullptr, 16)));
                i += 2;
            } else {
                decoded.append(bytes.at(i));
            }
        }
        return decoded;
    }

    // Decodes with the same character set that fieldBytes() encoded with; the two must change
    // together.
    QString fieldText() const {
        const QByteArray bytes = fieldBytes();
        return utf8_ ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    }

    void apply(const Command& c) {
        const QString& n = c.name;
        if (n == u"XA") {
            startLabel();
            return;
        }
        // Outside a label only ^XA has an effect.
        if (!open_)
            return;
        const QStringList p = parameterList(c.parameters);
        if (n == u"XZ") {
            finishLabel();
        } else if (n == u"PW") {
            // Zero and negative values are ignored, leaving an earlier width or the default size
            // in force.
            if (auto v = integer(p, 0); v && *v > 0)
                width_ = *v;
        } else if (n == u"LL") {
            if (auto v = integer(p, 0); v && *v > 0)
                length_ = *v;
        } else if (n == u"LH") {
            // The home position is added when ^FO or ^FT is read, so a change moves only fields
            // positioned later. A missing coordinate becomes 0 rather than keeping its old value.
            home_ = QPoint(integer(p, 0).value_or(0), integer(p, 1).value_or(0));
        } else if (n == u"CI") {
            // Read again at ^FS, so the setting in force when the field ends decides how its data
            // is encoded. Values other than 28 mean Latin-1.
            utf8_ = integer(p, 0).value_or(0) == 28;
        } else if (n == u"CF") {
            changeDefaultFont(p);
        } else if (n == u"FW") {
            defaultOrientation_ = orientationOr(p, 0, defaultOrientation_);
        } else if (n == u"BY") {
            // Missing parameters keep the earlier values. The height is not limited here; the
            // barcode commands clamp it when they use it as their default.
            moduleWidth_ = std::clamp(integer(p, 0).value_or(moduleWidth_), 1, 10);
            barHeight_ = integer(p, 2).value_or(barHeight_);
        } else if (n == u"FO" || n == u"FT") {
            field_.origin = home_ + QPoint(integer(p, 0).value_or(0), integer(p, 1).value_or(0));
            field_.originKind = n == u"FT" ? OriginKind::Baseline : OriginKind::TopLeft;
        } else if (n == u"A") {
            // Takes the raw parameters because the font letter is joined to the first one, as in
            // "0N,30,20".
            fontCommand(c.parameters);
        } else if (n == u"FB") {
            FieldBlock b;
            b.width = integer(p, 0).value_or(0);
            // At least one line, which paintText() relies on when it computes the index of the
            // last row shown.
            b.maxLines = std::max(1, integer(p, 1).value_or(1));
            b.lineSpacing = integer(p, 2).value_or(0);
            b.justification = letter(p, 3, u'L');
            field_.block = b;
        } else if (n == u"FH") {
            field_.hexIndicator = c.parameters.isEmpty() ? u'_' : c.parameters.at(0);
        } else if (n == u"FR") {
            field_.reverse = true;
        } else if (n == u"FD" || n == u"FV") {
            // The raw parameters are kept, as commas belong to the data.
            field_.data = c.parameters;
        } else if (n == u"FS") {
            finishField();
        } else if (n == u"GB") {
            graphicBox(p);
        } else if (n == u"GF") {
            graphicField(c.parameters);
        } else if (n == u"BC") {
            PendingBarcode b;
            b.symbology = Symbology::Code128;
            b.orientation = orientationOr(p, 0, defaultOrientation_);
            b.height = std::clamp(integer(p, 1).value_or(barHeight_), 1, 32000);
            b.interpretation = yes(p, 2, true);
            b.above = yes(p, 3, false);
            b.mode = letter(p, 5, u'N');
            field_.barcode = b;
        } else if (n == u"BE") {
            PendingBarcode b;
            b.symbology = Symbology::Ean13;
            b.orientation = orientationOr(p, 0, defaultOrientation_);
            b.height = std::clamp(integer(p, 1).value_or(barHeight_), 1, 32000);
            b.interpretation = yes(p, 2, true);
            b.above = yes(p, 3, false);
            field_.barcode = b;
        } else if (n == u"BX") {
            PendingBarcode b;
            b.symbology = Symbology::DataMatrix;
            b.orientation = orientationOr(p, 0, defaultOrientation_);
            // The cell size falls back to the module width in force now, unlike linear codes,
            // which read it at ^FS.
            b.moduleSize = std::clamp(integer(p, 1).value_or(moduleWidth_), 1, 100);
            // Only a warning: the symbol is drawn all the same.
            if (auto quality = integer(p, 2); quality && *quality != 200)
                warn(QStringLiteral("^BX qualidade %1 desenhada como ECC 200").arg(*quality));
            b.columns = integer(p, 3).value_or(0);
            b.rows = integer(p, 4).value_or(0);
            b.interpretation = false;
            field_.barcode = b;
        } else if (!kPassedOver.contains(n)) {
            warn(QStringLiteral("comando %1%2 não desenhado").arg(c.prefix).arg(n));
        }
    }

    // Without a letter the current font stays, but the size is worked out anew from this command
    // alone. With font 'A' (9 by 5), ",30" gives (30 + 4) / 9 = 3 times the cell, so 27 by 15.
    void changeDefaultFont(const QStringList& p) {
        if (!p.isEmpty() && !p.at(0).isEmpty())
            defaultFont_ = p.at(0).at(0).toUpper();
        const auto h = integer(p, 1);
        const auto w = integer(p, 2);
        const auto [height, width] = fontSize(defaultFont_, h, w);
        defaultHeight_ = std::clamp(height, 1, kLargestCharacter);
        defaultWidth_ = std::clamp(width, 1, kLargestCharacter);
    }

    // A scalable font takes the one size it is given for both; a bitmap font is magnified
    // by whole multiples of its cell.
    static std::pair<int, int> fontSize(QChar font, std::optional<int> h, std::optional<int> w) {
        // With neither size given, a scalable font comes out 9 by 9.
        if (font == u'0' || font == u'@') {
            const int height = h.value_or(w.value_or(9));
            return {height, w.value_or(height)};
        }
        const BitmapFont* base = nullptr;
        for (const BitmapFont& b : kBitmapFonts) {
            if (QChar(b.name) == font)
                base = &b;
        }
        if (!base)
            base = &kBitmapFonts[0];
        // Rounds to the nearest multiple but never below one; 0 stands for "not given". Font 'D'
        // (18 by 10) at height 30 gives (30 + 9) / 18 = 2, and a missing width takes the same
        // factor, so the cell becomes 36 by 20.
        const int mh = h ? std::max(1, (*h + base->height / 2) / base->height) : 0;
        const int mw = w ? std::max(1, (*w + base->width / 2) / base->width) : 0;
        const int magH = mh ? mh : (mw ? mw : 1);
        const int magW = mw ? mw : magH;
        return {base->height * magH, base->width * magW};
    }

    void fontCommand(const QString& parameters) {
        if (parameters.isEmpty())
            return;
        const QChar font = parameters.at(0).toUpper();
        const QStringList p = parameterList(parameters.mid(1));
        // Setting the font also makes addText() take the size from the field instead of the
        // label's defaults.
        field_.font = font;
        // An unknown letter empties the orientation again, so the field follows the label's
        // default at ^FS.
        if (!p.isEmpty() && !p.at(0).isEmpty())
            field_.orientation = orientation(p.at(0).at(0));
        const auto [height, width] = fontSize(font, integer(p, 1), integer(p, 2));
        field_.height = std::clamp(height, 1, kLargestCharacter);
        field_.width = std::clamp(width, 1, kLargestCharacter);
    }

    // The field is cleared whether or not anything was drawn. That way the ^FS after a box or
    // graphic also drops its origin and reverse flag before the next field.
    void finishField() {
        if (field_.data) {
            if (field_.barcode)
                addBarcode(*field_.barcode);
            else
                addText();
        }
        field_ = Field{};
    }

    void addText() {
        TextField t;
        t.origin = field_.origin;
        t.originKind = field_.originKind;
        t.orientation = field_.orientation.value_or(defaultOrientation_);
        t.font = field_.font.value_or(defaultFont_);
        // Size and font come from the same source: a field with its own font never mixes in the
        // default height or width.
        t.height = field_.font ? field_.height : defaultHeight_;
        t.width = field_.font ? field_.width : defaultWidth_;
        t.text = fieldText();
        t.block = field_.block;
        t.reverse = field_.reverse;
        label_.elements.push_back(std::move(t));
    }

    // Turns the gathered settings and data into modules. A symbol that fails to encode leaves a
    // warning and adds no element.
    void addBarcode(const PendingBarcode& pending) {
        QByteArray data = fieldBytes();
        Barcode b;
        b.origin = field_.origin;
        b.originKind = field_.originKind;
        b.orientation = pending.orientation;
        b.symbology = pending.symbology;
        b.moduleWidth = moduleWidth_;
        b.moduleHeight = std::max(1, pending.height);
        b.interpretation = pending.interpretation;
        b.interpretationAbove = pending.above;
        b.reverse = field_.reverse;
        EncodedSymbol symbol;
        switch (pending.symbology) {
        case Symbology::Code128: {
            bool subsetB = pending.mode == u'N';
            // Has to run before the encoder, since it strips the invocation codes and may change
            // subsetB.
            data = code128Data(data, subsetB);
            symbol = encodeCode128(data, subsetB);
            b.interpretationText = QString::fromLatin1(data);
            break;
        }
        case Symbology::Ean13: {
            const QByteArray digits = ean13Digits(data);
            if (digits.isEmpty()) {
                symbol.error = QStringLiteral("EAN-13 aceita somente dígitos");
                break;
            }
            symbol = encodeEan13(digits);
            // Twelve digits plus the check digit make 13 characters, which paintBarcode() splits
            // into groups of 1, 6 and 6.
            b.interpretationText = QString::fromLatin1(digits) + QChar(u'0' + ean13Check(digits));
            break;
        }
        case Symbology::DataMatrix:
            symbol = encodeDataMatrix(data, pending.columns, pending.rows);
            // Square cells: replaces the ^BY module width and the bar height set above.
            b.moduleWidth = pending.moduleSize;
            b.moduleHeight = pending.moduleSize;
            break;
        }
        if (!symbol.ok()) {
            warn(QStringLiteral("código de barras \"%1\" não desenhado: %2")
                     .arg(QString::fromLatin1(data), symbol.error));
            return;
        }
        b.modules = std::move(symbol.modules);
        label_.elements.push_back(std::move(b));
    }

    // The data of a Code 128 field in the printer's normal mode: subset B unless the data
    // starts subset C (">;"); ">>" is a ">"; the other invocation codes are taken out and
    // leave the subsets to the encoder.
    QByteArray code128Data(const QByteArray& raw, bool& subsetB) {
        if (!subsetB)
            return raw;
        QByteArray data;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            // A '>' at the very end has no code after it and is kept as data.
            if (raw.at(i) != '>' || i + 1 >= raw.size()) {
                data.append(raw.at(i));
                continue;
            }
            const char code = raw.at(++i);
            if (code == '>') {
                data.append('>');
            } else if (code == ';' && data.isEmpty()) {
                // The test is on the output, so the code counts as a start code as long as no data
                // has been taken over. ">;1234" gives "1234" with subsetB off.
                subsetB = false;
            } else if ((code == ':' || code == '9') && data.isEmpty()) {
                subsetB = true;
            } else {
                // Within the data the code is dropped and the whole symbol is left to the
                // encoder's choice: "AB>5123456" becomes "AB123456" with subsetB off.
                subsetB = false;
                warn(QStringLiteral("código de troca >%1 do Code 128 deixado ao codificador")
                         .arg(QChar(code)));
            }
        }
        return data;
    }

    // Twelve digits: shorter data is filled with zeros in front, a thirteenth digit (the
    // check digit) is computed again. Empty when the data holds anything but digits.
    static QByteArray ean13Digits(const QByteArray& data) {
        if (data.isEmpty() ||
            !std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return {};
        // Anything past the twelfth digit is cut, not just a thirteenth; shorter data such as
        // "123" becomes "000000000123" below.
        if (data.size() >= 12)
            return data.left(12);
        return QByteArray(12 - data.size(), '0') + data;
    }

    // Expects the twelve digits from ean13Digits(), weighted 1 and 3 in turn from the left. For
    // "123456789012" the sum is 25 + 3 * 22 = 91, so the check digit is 10 - 1 = 9. The outer % 10
    // turns a 10 into 0 when the sum is already a multiple of ten.
    static int ean13Check(const QByteArray& digits) {
        int sum = 0;
        for (qsizetype i = 0; i < digits.size(); ++i)
            sum += (digits.at(i) - '0') * (i % 2 == 0 ? 1 : 3);
        return (10 - sum % 10) % 10;
    }

    void graphicBox(const QStringList& p) {
        Box box;
        box.thickness = std::max(1, integer(p, 2).value_or(1));
        // No side is thinner than the line itself, so a missing or zero side gives a straight
        // line: "200,0,4" makes a box of 200 by 4 dots.
        const int w = std::max(box.thickness, integer(p, 0).value_or(box.thickness));
        const int h = std::max(box.thickness, integer(p, 1).value_or(box.thickness));
        box.white = letter(p, 3, u'B') == u'W';
        box.rounding = std::clamp(integer(p, 4).value_or(0), 0, 8);
        box.reverse = field_.reverse;
        QPoint topLeft = field_.origin;
        // A ^FT origin is the lower-left corner, while the rectangle needs the upper-left one.
        if (field_.originKind == OriginKind::Baseline)
            topLeft.ry() -= h;
        box.rect = QRect(topLeft, QSize(w, h));
        label_.elements.push_back(box);
    }

    void graphicField(const QString& parameters) {
        // The data may hold commas of its own; only the first four are separators.
        const QStringList head = parameters.section(u',', 0, 3).split(u',');
        const QString data = parameters.section(u',', 4);
        const QChar format = letter(head, 0, u'A');
        // The third parameter is the byte count used; the second only stands in when that one is
        // missing or unreadable.
        const int total = integer(head, 2).value_or(integer(head, 1).value_or(0));
        const int perRow = integer(head, 3).value_or(0);
        if (format != u'A') {
            warn(QStringLiteral("^GF no formato %1 não desenhado").arg(format));
            return;
        }
        // Wider than any print head, or more bytes than a whole label at 600 dpi holds
        // several times over.
        if (perRow > 1000 || total > 4'000'000) {
            warn(QStringLiteral("^GF de %1 bytes, %2 por linha, grande demais")
                     .arg(total)
                     .arg(perRow));
            return;
        }
        Graphic g;
        g.origin = field_.origin;
        g.bits = decodeGraphicField(total, perRow, data);
        g.reverse = field_.reverse;
        if (g.bits.isNull()) {
            warn(QStringLiteral("^GF com dados ilegíveis não desenhado"));
            return;
        }
        // Can only be done after decoding, as the height comes from the image.
        if (field_.originKind == OriginKind::Baseline)
            g.origin.ry() -= g.bits.height();
        label_.elements.push_back(std::move(g));
    }

    QSize defaultSize_;
    std::vector<Label> labels_;
    Label label_;
    bool open_ = false;
    // Empty until ^PW or ^LL gives a usable value; finishLabel() then fills in from defaultSize_.
    std::optional<int> width_;
    std::optional<int> length_;
    QPoint home_;
    QChar defaultFont_ = u'A';
    int defaultHeight_ = 9;
    int defaultWidth_ = 5;
    Orientation defaultOrientation_ = Orientation::Normal;
    int moduleWidth_ = 2;
    int barHeight_ = 10;
    bool utf8_ = false;
    Field field_;
};

} // namespace

// A fresh interpreter for each call, so calls share no state.
std::vector<Label> interpretProgram(const QString& program, QSize defaultSize) {
    return Interpreter(defaultSize).run(program);
}

} // namespace zpl
