/*
 * Turns the stored records of a proxy object into line, circle, arc and text entities appended to
 * the proxy's Items. DecodeProxyGraphics walks the records in order and gives each a TProxyStream
 * bounded to that record, so a bad field cannot run into the next one. Colour, line weight and the
 * stack of pushed matrices carry over from record to record; a new entity takes the current values
 * and is moved by the top matrix before it is stored. A primitive with missing numbers is dropped,
 * while an impossible size ends the walk.
 */
#include "platform/cad/ProxyGraphics.h"

#include "platform/cad/CadEntities.h"
#include "platform/cad/CadText.h"
#include "platform/core/Unicode.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace tarn {
namespace {

// Reads words, doubles and texts from one span of bytes. A number that does not fit returns 0,
// moves the position to the end and clears ok_ for good, so a caller can read a whole record and
// test Ok() once afterwards. The texts do not clear ok_: they just stop at the end.
class TProxyStream {
public:
    TProxyStream(std::string_view data, size_t pos, size_t end) : d_(data), pos_(pos), end_(end) {}
    bool Has(size_t n) const { return pos_ + n <= end_; }
    int32_t Int()
    {
        if (!Has(4)) {
            pos_ = end_;
            ok_ = false;
            return 0;
        }
        int32_t v;
        std::memcpy(&v, d_.data() + pos_, 4);
        pos_ += 4;
        return v;
    }
    double Double()
    {
        if (!Has(8)) {
            pos_ = end_;
            ok_ = false;
            return 0;
        }
        double v;
        std::memcpy(&v, d_.data() + pos_, 8);
        pos_ += 8;
        return v;
    }
    TFPoint Point()
    {
        double x = Double();
        double y = Double();
        double z = Double();
        return {x, y, z};
    }
    // A zero-terminated 8-bit text padded to whole words.
    std::string Text()
    {
        size_t start = pos_;
        while (pos_ < end_ && d_[pos_] != 0)
            ++pos_;
        std::string s(d_.substr(start, pos_ - start));
        // The terminator counts toward the padding: 3 characters take 4 bytes, while 4 characters
        // take 8. The min covers a text whose terminator or padding is cut off.
        pos_ = std::min(end_, start + ((pos_ - start) / 4 + 1) * 4);
        return s;
    }
    // A zero-terminated UTF-16 text padded to whole words, as UTF-8.
    std::string WideText()
    {
        size_t start = pos_;
        std::u16string w;
        while (pos_ + 2 <= end_) {
            char16_t c = static_cast<char16_t>(static_cast<unsigned char>(d_[pos_]) |
                                               (static_cast<unsigned char>(d_[pos_ + 1]) << 8));
            pos_ += 2;
            if (c == 0)
                break;
            w += c;
        }
        // Here pos_ has already passed the terminator, so the length is simply rounded up to 4:
        // two characters and the zero are 6 bytes, and the next field starts at 8.
        pos_ = std::min(end_, start + ((pos_ - start + 3) / 4) * 4);
        return Utf16ToUtf8(w.size(), [&w](size_t k) { return w[k]; });
    }
    bool Ok() const { return ok_; }

private:
    std::string_view d_;
    size_t pos_;
    size_t end_;
    bool ok_ = true;
};

enum : int32_t {
    pgCircle = 2,
    pgArc = 4,
    pgPolyline = 6,
    pgPolygon = 7,
    pgText = 10,
    pgText2 = 11,
    pgColor = 14,
    pgTrueColor = 22,
    pgLineWeight = 23,
    pgPushMatrix = 29,
    pgPushMatrix2 = 30,
    pgPopMatrix = 31,
    pgPolylineNormal = 32,
    pgUnicodeText = 36,
    pgUnicodeText2 = 38,
};

// A pushed transform: 16 doubles, a 4 x 4 matrix by rows acting on column vectors (the
// translation in the last column), as our row-vector matrix.
TFMatrix ReadMatrix(TProxyStream& p)
{
    double m[4][4];
    for (auto& row : m)
        for (double& v : row)
            v = p.Double();
    TFMatrix out;
    // Swapping the indices transposes the turning part, and the translation goes to row 3. The
    // fourth row of the input is read but not used.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out.E[j][i] = m[i][j];
        out.E[3][i] = m[i][3];
    }
    return out;
}

// Carries a decoded primitive (in the coordinates of the transform pushed around it) into
// the proxy's coordinates.
void Transform(TsgDXFEntity& e, const TFMatrix& m)
{
    const double scale = FMatMaxScale(m);
    switch (e.Kind()) {
    case ekLine: {
        auto& l = static_cast<TsgDXFLine&>(e);
        l.Point = FMatTransform(m, l.Point);
        l.Point1 = FMatTransform(m, l.Point1);
        break;
    }
    case ekCircle:
    case ekArc: {
        // The direction of angle 0 is taken with the old extrusion, so this has to come before
        // Extrusion is replaced below.
        auto& c = static_cast<TsgDXFCircle&>(e);
        // The start of an arc stays where it was on the circle.
        const TFPoint start =
            FMatTransformVector(m, FMatTransformVector(FMatOCS(c.Extrusion), {1, 0, 0}));
        c.Center = FMatTransform(m, c.Center);
        c.Radius *= scale;
        TFPoint n = FMatTransformVector(m, c.Extrusion);
        const double len = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
        if (len > 0)
            c.Extrusion = {n.X / len, n.Y / len, n.Z / len};
        if (e.Kind() == ekArc) {
            auto& a = static_cast<TsgDXFArc&>(e);
            TFMatrix toObject;
            if (FMatInverse(FMatOCS(a.Extrusion), toObject)) {
                const TFPoint v = FMatTransformVector(toObject, start);
                // The angle of the old zero direction in the new object axes; adding it to both
                // ends keeps the sweep. A quarter turn about Z gives 90, so an arc from 0 to 45
                // becomes 90 to 135.
                const double turn = std::atan2(v.Y, v.X) * 180 / Pi;
                a.StartAngle += turn;
                a.EndAngle += turn;
            }
        }
        break;
    }
    case ekText: {
        auto& t = static_cast<TsgDXFText&>(e);
        const double r = DegToRad(t.Rotation);
        // The baseline is carried over as a direction and its angle measured again below, so the
        // rotation follows the matrix.
        const TFPoint dir = FMatTransformVector(m, {std::cos(r), std::sin(r), 0});
        t.Point = FMatTransform(m, t.Point);
        t.Point1 = t.Point;
        t.Height *= scale;
        t.Rotation = std::atan2(dir.Y, dir.X) * 180 / Pi;
        break;
    }
    default:
        break;
    }
}

// Points are limited so a corrupt count cannot exhaust memory: each needs 24 bytes.
bool SaneCount(int32_t n, size_t bytesLeft)
{
    // The sign is tested first, as a negative count would become huge in the cast. With 60 bytes
    // left a count of 2 passes (48) and 3 fails (72).
    return n >= 0 && static_cast<size_t>(n) * 24 <= bytesLeft;
}

} // namespace

// Data shorter than the two header words gives no items. The ansi flag matters only for the 8-bit
// texts, which are then converted to UTF-8.
void DecodeProxyGraphics(std::string_view data, bool ansi, TsgDXFProxy& proxy)
{
    if (data.size() < 8)
        return;
    TProxyStream head(data, 0, data.size());
    head.Int(); // total size
    int32_t count = head.Int();
    size_t pos = 8;
    int32_t color = ColorByLayer;
    int16_t lineWeight = LineWeightByLayer;
    // Pushed transforms, each composed with the ones below it; deeper nesting than this is
    // damage and pushes nothing more.
    constexpr size_t MaxPushed = 64;
    std::vector<TFMatrix> pushed;
    auto add = [&](std::unique_ptr<TsgDXFEntity> e) {
        e->Color = color;
        e->LineWeight = lineWeight;
        if (!pushed.empty())
            Transform(*e, pushed.back());
        proxy.Items.push_back(std::move(e));
    };
    auto addLines = [&](const std::vector<TFPoint>& pts, bool close) {
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            auto line = std::make_unique<TsgDXFLine>();
            line->Point = pts[i];
            line->Point1 = pts[i + 1];
            add(std::move(line));
        }
        // With two points the closing line would only repeat the same segment backwards, so
        // closing starts at three.
        if (close && pts.size() > 2) {
            auto line = std::make_unique<TsgDXFLine>();
            line->Point = pts.back();
            line->Point1 = pts.front();
            add(std::move(line));
        }
    };
    for (int32_t k = 0; k < count && pos + 8 <= data.size(); ++k) {
        TProxyStream s(data, pos, data.size());
        int32_t size = s.Int();
        int32_t type = s.Int();
        // The size includes its own 8-byte header, so a smaller one is damage, and 0 would keep
        // pos on the same record. A record reaching beyond the data ends the walk, as the start of
        // the next one is unknown.
        if (size < 8 || pos + static_cast<size_t>(size) > data.size())
            break;
        size_t end = pos + static_cast<size_t>(size);
        TProxyStream p(data, pos + 8, end);
        switch (type) {
        case pgCircle: {
            auto c = std::make_unique<TsgDXFCircle>();
            c->Center = p.Point();
            c->Radius = p.Double();
            c->Extrusion = p.Point();
            if (p.Ok())
                add(std::move(c));
            break;
        }
        case pgArc: {
            auto a = std::make_unique<TsgDXFArc>();
            a->Center = p.Point();
            a->Radius = p.Double();
            a->Extrusion = p.Point();
            TFPoint start = p.Point();
            double sweep = p.Double();
            if (!p.Ok())
                break;
            // The start is a direction in drawing coordinates, while the angles belong to the
            // plane of the extrusion, hence the inverse.
            TFMatrix toObject;
            if (!FMatInverse(FMatOCS(a->Extrusion), toObject))
                break;
            TFPoint v = FMatTransformVector(toObject, start);
            a->StartAngle = std::atan2(v.Y, v.X) * 180 / Pi;
            a->EndAngle = a->StartAngle + sweep * 180 / Pi;
            // A negative sweep swaps the ends so that the arc still runs from the smaller angle to
            // the larger: start 90 with a sweep of -90 degrees gives 90 and 0, stored as 0 to 90.
            if (sweep < 0)
                std::swap(a->StartAngle, a->EndAngle);
            add(std::move(a));
            break;
        }
        case pgPolyline:
        case pgPolygon:
        case pgPolylineNormal: {
            int32_t n = p.Int();
            if (!SaneCount(n, end - pos))
                break;
            std::vector<TFPoint> pts;
            for (int32_t i = 0; i < n; ++i)
                pts.push_back(p.Point());
            if (p.Ok())
                addLines(pts, type == pgPolygon);
            break;
        }
        case pgText:
        case pgText2:
        case pgUnicodeText:
        case pgUnicodeText2: {
            auto t = std::make_unique<TsgDXFText>();
            t->Point = p.Point();
            p.Point(); // normal
            TFPoint dir = p.Point();
            if (type == pgText || type == pgUnicodeText) {
                t->Height = p.Double();
                t->WidthFactor = p.Double();
                p.Double(); // oblique
                std::string text = type == pgText ? p.Text() : p.WideText();
                t->Text = DecodeDxfText(type == pgText && ansi ? AnsiToUtf8(text) : text);
            } else {
                std::string text = type == pgText2 ? p.Text() : p.WideText();
                t->Text = DecodeDxfText(type == pgText2 && ansi ? AnsiToUtf8(text) : text);
                p.Int(); // length
                p.Int(); // raw
                t->Height = p.Double();
                t->WidthFactor = p.Double();
                // Oblique angle, tracking, then the writing flags (left out by some writers).
                if (p.Has(24)) {
                    p.Double();
                    p.Double();
                    t->Mirrored = p.Int() != 0;
                    t->UpsideDown = p.Int() != 0;
                }
            }
            t->Point1 = t->Point;
            t->Rotation = std::atan2(dir.Y, dir.X) * 180 / Pi;
            if (p.Ok() && t->WidthFactor <= 0)
                t->WidthFactor = 1;
            if (p.Ok())
                add(std::move(t));
            break;
        }
        case pgColor: {
            int32_t c = p.Int();
            color = (c >= 0 && c <= 256) ? c : ColorByLayer;
            break;
        }
        case pgTrueColor: {
            uint32_t c = static_cast<uint32_t>(p.Int());
            // The top byte says how the colour is given: 0xC2 a true colour, 0xC3 an index,
            // 0xC0 and 0xC1 by layer and by block.
            switch (c >> 24) {
            case 0xC2:
                color = MakeTrueColor(DxfTrueColorToTColor(static_cast<int32_t>(c & 0xFFFFFF)));
                break;
            case 0xC3:
                color = static_cast<int32_t>(c & 0xFF);
                break;
            case 0xC1:
                color = ColorByBlock;
                break;
            default:
                color = ColorByLayer;
                break;
            }
            break;
        }
        case pgPushMatrix:
        case pgPushMatrix2: {
            const TFMatrix m = ReadMatrix(p);
            // Row vectors stand on the left, so the new matrix acts first and the outer ones after
            // it; the top entry is then the whole transform.
            if (p.Ok() && pushed.size() < MaxPushed)
                pushed.push_back(pushed.empty() ? m : FMatMultiply(m, pushed.back()));
            break;
        }
        case pgPopMatrix:
            if (!pushed.empty())
                pushed.pop_back();
            break;
        case pgLineWeight: {
            int32_t w = p.Int();
            // The range is tested before the narrowing to 16 bits, so a large value cannot wrap
            // into a valid weight.
            lineWeight = (w >= -3 && w <= 211) ? static_cast<int16_t>(w) : LineWeightByLayer;
            break;
        }
        default:
            break;
        }
        // Goes by the stated size and not by what was read, so unread trailing fields and skipped
        // types do not shift the next record.
        pos = end;
    }
}

} // namespace tarn
