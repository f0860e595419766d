/*
 * Turns a plot's text of two-letter instructions into entities in a drawing database. The parser
 * first checks that the data opens like a plot, then walks it with one shared cursor, handing
 * escape sequences and instructions to routines that leave the cursor behind what they read.
 * Coordinates pass from user units to plotter units, in which the pen, the pending stroke and the
 * polygon buffer are kept, and become millimetres just before an entity is built. Pen-down moves
 * gather in the pending stroke, so it has to be flushed before the pen number changes or another
 * entity is added.
 */
#include "platform/cad/HpglReader.h"

#include "platform/cad/CadExceptions.h"
#include "platform/cad/CadText.h"
#include "platform/cad/MappedFile.h"
#include "platform/cad/TsgDXFConverter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>

namespace tarn {
namespace {

constexpr double MmPerPlotterUnit = 0.025;
constexpr double PlotterUnitsPerCm = 400;
constexpr char Esc = 0x1B;

// A whole-number parameter (pen, mode, colour): its fraction dropped, held to the int range;
// a parameter that is not a number reads as 0.
int IntParam(double v)
{
    // NaN is the one value that differs from itself. It has to be caught here, because clamping
    // would let it through and converting it to int is undefined.
    if (!(v == v))
        return 0;
    // The clamp comes before the cast, since casting a double outside the int range is undefined.
    return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// The instructions of HP-GL and HP-GL/2.
bool IsMnemonic(char a, char b)
{
    // Entries are two letters and a blank, and the search steps by three, so a match cannot
    // straddle two entries. Each joined piece of the literal needs its trailing blank, or the
    // entries after it fall out of step.
    static constexpr std::string_view Known =
        "AA AC AD AF AH AP AR AS AT BF BL BP BR BZ CA CC CF CI CM CO CP CR CS CT CV DC DF DI DL "
        "DP DR DS DT DV EA EC EP ER ES EW FI FN FP FR FS FT GC GM GP IM IN IP IR IV IW KY LA LB "
        "LM LO LT MC MG MT NP NR OA OC OD OE OF OG OH OI OL OO OP OS OT OW PA PB PC PD PE PG PM "
        "PP PR PS PT PU PW QL RA RF RO RP RR RT SA SB SC SD SG SI SL SM SP SR SS ST SV TD TL TR "
        "UC UF UL VS WD WG WU XT YT";
    const char m[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(a))),
                       static_cast<char>(std::toupper(static_cast<unsigned char>(b)))};
    for (size_t i = 0; i + 1 < Known.size(); i += 3)
        if (Known[i] == m[0] && Known[i + 1] == m[1])
            return true;
    return false;
}

// The default palette of HP-GL/2 pens 0-7.
TColor DefaultPenColor(int pen)
{
    static constexpr TColor colors[8] = {clWhite,  clBlack, clRed,     clLime,
                                         clYellow, clBlue,  clFuchsia, clAqua};
    // The double modulo keeps the index in 0-7 for negative pens too: pen 9 gives 1, and pen -1
    // gives -1 + 8 = 7.
    return colors[((pen % 8) + 8) % 8];
}

// Interprets one plot in a single pass. It holds a view of the data and a reference to the
// database, so both must outlive it. The fields below are the state of the plotter, which one
// instruction sets and later ones use.
class THpglParser {
public:
    THpglParser(std::string_view data, const std::string& fileName, TsgDXFConverter& db)
        : d_(data), fileName_(fileName), db_(db)
    {
        block_ = db_.ModelLayout().Block;
    }

    void Run();

private:
    // Whether the plot opens, within its first bytes, with an HP-GL instruction: a known
    // mnemonic followed by a parameter, a separator, its terminator, the end or the next
    // instruction. Escape sequences of PCL and device control, job language lines ("@PJL")
    // and separators may come first. Any file named like a plot is read as one, and two
    // letters side by side are found in every PDF, DXF or TIFF file.
    bool OpensWithAnInstruction();
    std::string NoCommandsMessage() const
    {
        return "Cannot read the drawing \"" + fileName_ + "\": it holds no HP-GL commands.";
    }
    // Parameters
    bool AtParameter();
    // Reads one unsigned or signed decimal at the cursor, returning false and leaving v alone if
    // there is none. Separators before it are consumed either way.
    bool Number(double& v);
    void EndCommand();
    std::vector<double> Numbers();
    // Escape sequences of PCL and of HP-GL/1 device control.
    void SkipEscape();
    void Command(char a, char b);

    // Coordinates: user units (when scaled) to plotter units.
    TFPoint ToPlotter(double x, double y) const;
    TFPoint ToPlotterDelta(double dx, double dy) const;
    // Plotter units per user unit along X, used for radii. It can be negative when the axis is
    // mirrored, so the callers take the absolute value.
    double UnitsX() const;
    TFPoint Out(const TFPoint& plotter) const;

    void Plot(std::vector<double> values, bool down, bool relative);
    void MoveTo(const TFPoint& p, bool down);
    void FlushStroke();
    // Draws from the pen position around center, both in plotter units. The radius is not passed
    // but follows from the distance between them. The pen ends at the far end of the arc even when
    // draw is false.
    void Arc(const TFPoint& center, double sweepDegrees, bool draw);
    void Circle(double radius);
    void Rect(const TFPoint& corner, bool fill);
    void Wedge(double radius, double start, double sweep, bool fill);
    void Label(const std::string& text);
    void PolylineEncoded();

    // Drawing with pen 0 leaves no trace unless the plot gave that pen a colour.
    void Add(std::unique_ptr<TsgDXFEntity> e);
    TsgDXFLayer& PenLayer();
    // Takes loops already converted to millimetres, unlike the other drawing helpers, whose points
    // are in plotter units.
    void AddFill(const std::vector<std::vector<TFPoint>>& loops);

    std::string_view d_;
    size_t pos_ = 0;
    std::string fileName_;
    TsgDXFConverter& db_;
    // The block that receives new entities: the model layout's at first, then that of the latest
    // page.
    TsgDXFBlock* block_;
    int page_ = 1;
    // False between a page advance and the first entity after it. Add creates the new layout at
    // that moment, so an advance with nothing drawn after it leaves no empty page.
    bool pageStarted_ = true;
    // Starts true so that a bare plot, without any escape sequence to switch the language, is read
    // from its first byte.
    bool hpglMode_ = true;

    TFPoint pen_; // plotter units
    bool down_ = false;
    bool relative_ = false;
    int penNumber_ = 1;
    std::map<int, TColor> penColors_;
    std::map<int, double> penWidths_; // millimetres
    // The pen-down path not yet turned into an entity. It is either empty or holds the point where
    // the pen went down followed by the points reached since, so it has at least two points when
    // in use.
    std::vector<TFPoint> stroke_;     // plotter units

    bool scaled_ = false;
    int scaleType_ = 0;
    // The scaling points P1 and P2, in plotter units. User scaling maps the user range onto the
    // rectangle they span, and SR measures character height against it.
    double p1x_ = 0, p1y_ = 0, p2x_ = 10000, p2y_ = 7500;
    // The user range from SC. In scale type 2 the maxima hold factors instead, in plotter units
    // per user unit, and the minima are the user point that falls on P1.
    double sxmin_ = 0, sxmax_ = 1, symin_ = 0, symax_ = 1;
    double isoLeft_ = 50, isoBottom_ = 50;

    char terminator_ = '\x03';
    // Kept in plotter units: the default 0.375 cm is 150 units, or 3.75 mm.
    double charHeight_ = 0.375 * PlotterUnitsPerCm;
    double textAngle_ = 0;
    int labelOrigin_ = 1;

    bool polygonMode_ = false;
    // The loops gathered in polygon mode. They outlast the mode, so one polygon can be both filled
    // and outlined.
    std::vector<std::vector<TFPoint>> polygon_;
};

// Skips separators, then tells whether a number could start at the cursor. The skipped bytes stay
// consumed when the answer is false, which is harmless since EndCommand skips the same ones.
bool THpglParser::AtParameter()
{
    while (pos_ < d_.size() && (d_[pos_] == ' ' || d_[pos_] == ',' || d_[pos_] == '\t' ||
                                d_[pos_] == '\r' || d_[pos_] == '\n'))
        ++pos_;
    if (pos_ >= d_.size())
        return false;
    char c = d_[pos_];
    return c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9');
}

// Exponents are not taken, because a letter after a digit starts the next instruction: in
// "PA10,20EA30,40" the second value ends at 20. Both "5." and ".5" are accepted, while a sign or
// point without digits is consumed and ends the parameter list.
bool THpglParser::Number(double& v)
{
    if (!AtParameter())
        return false;
    size_t start = pos_;
    if (d_[pos_] == '-' || d_[pos_] == '+')
        ++pos_;
    bool digits = false;
    while (pos_ < d_.size() && std::isdigit(static_cast<unsigned char>(d_[pos_]))) {
        ++pos_;
        digits = true;
    }
    if (pos_ < d_.size() && d_[pos_] == '.') {
        ++pos_;
        while (pos_ < d_.size() && std::isdigit(static_cast<unsigned char>(d_[pos_]))) {
            ++pos_;
            digits = true;
        }
    }
    if (!digits)
        return false;
    // The digits are copied to a string first because the view need not end in a zero byte, and
    // strtod would read on past the number found above.
    v = std::strtod(std::string(d_.substr(start, pos_ - start)).c_str(), nullptr);
    return true;
}

std::vector<double> THpglParser::Numbers()
{
    std::vector<double> out;
    double v;
    while (Number(v))
        out.push_back(v);
    EndCommand();
    return out;
}

// The semicolon is optional, as the next mnemonic can end an instruction as well. At most one is
// taken here, and Run steps over further ones.
void THpglParser::EndCommand()
{
    while (pos_ < d_.size() && (d_[pos_] == ' ' || d_[pos_] == ',' || d_[pos_] == '\r' ||
                                d_[pos_] == '\n' || d_[pos_] == '\t'))
        ++pos_;
    if (pos_ < d_.size() && d_[pos_] == ';')
        ++pos_;
}

// Expects the cursor on the ESC byte and moves past at least that byte, which the loops of its
// callers rely on to make progress. Each step checks for the end of the data, so a sequence cut
// short simply stops there.
void THpglParser::SkipEscape()
{
    ++pos_; // ESC
    if (pos_ >= d_.size())
        return;
    char c = d_[pos_++];
    if (c == '.') {
        // HP-GL/1 device control: parameters up to ':' for the ones that take them.
        if (pos_ >= d_.size())
            return;
        char k = d_[pos_++];
        if (std::string_view("@HIMNPTQSU").find(k) != std::string_view::npos)
            while (pos_ < d_.size() && d_[pos_] != ':' && d_[pos_] != Esc)
                ++pos_;
        if (pos_ < d_.size() && d_[pos_] == ':')
            ++pos_;
        return;
    }
    if (c == 'E')
        return; // printer reset
    if (c == '%') {
        // ESC % <number> B enters HP-GL/2, ESC % <number> A returns to PCL.
        while (pos_ < d_.size() && (std::isdigit(static_cast<unsigned char>(d_[pos_])) ||
                                    d_[pos_] == '-' || d_[pos_] == '+'))
            ++pos_;
        if (pos_ < d_.size()) {
            char t = d_[pos_++];
            if (t == 'B')
                hpglMode_ = true;
            else if (t == 'A')
                hpglMode_ = false;
        }
        return;
    }
    if (c >= 0x21 && c <= 0x2F) {
        // Parameterised PCL: ESC & l 1 O, groups joined by lower-case terminators; W carries
        // that many bytes of data.
        if (pos_ < d_.size())
            ++pos_; // group character
        // In ESC & l 1 O the group is 'l', the value 1 and the terminator 'O', whose upper case
        // ends the sequence. A lower-case terminator keeps the loop going for another value and
        // terminator.
        while (pos_ < d_.size()) {
            size_t start = pos_;
            while (pos_ < d_.size() && (std::isdigit(static_cast<unsigned char>(d_[pos_])) ||
                                        d_[pos_] == '.' || d_[pos_] == '-' || d_[pos_] == '+'))
                ++pos_;
            long value =
                std::strtol(std::string(d_.substr(start, pos_ - start)).c_str(), nullptr, 10);
            if (pos_ >= d_.size())
                return;
            char t = d_[pos_++];
            // The data after W is binary and may contain ESC or letters, so it is jumped over by
            // its count. A negative count is taken as 0, and one past the end stops at the end.
            if (t == 'W' || t == 'w')
                pos_ = std::min(d_.size(), pos_ + static_cast<size_t>(std::max(0L, value)));
            if (!(t >= 'a' && t <= 'z'))
                return;
        }
    }
}

double THpglParser::UnitsX() const
{
    if (!scaled_)
        return 1;
    if (scaleType_ == 2)
        return sxmax_;
    // The divisions need a range that is not empty. SC turns scaling on only after checking this.
    double fx = (p2x_ - p1x_) / (sxmax_ - sxmin_);
    double fy = (p2y_ - p1y_) / (symax_ - symin_);
    return scaleType_ == 1 ? std::min(std::fabs(fx), std::fabs(fy)) * (fx < 0 ? -1 : 1) : fx;
}

// Maps a user point to plotter units in one of three ways: unchanged without scaling, by direct
// factors for type 2, or by fitting the user range between P1 and P2, with separate factors or a
// common one.
TFPoint THpglParser::ToPlotter(double x, double y) const
{
    if (!scaled_)
        return {x, y, 0};
    if (scaleType_ == 2)
        return {p1x_ + (x - sxmin_) * sxmax_, p1y_ + (y - symin_) * symax_, 0};
    double fx = (p2x_ - p1x_) / (sxmax_ - sxmin_);
    double fy = (p2y_ - p1y_) / (symax_ - symin_);
    if (scaleType_ == 1) {
        // Isotropic: one factor, the spare room split by the left and bottom percentages.
        double f = std::min(std::fabs(fx), std::fabs(fy));
        // With P1 at 0,0, P2 at 10000,7500 and a user range of 0-100 on both axes, the factors are
        // 100 and 75, so f is 75. X leaves 10000 - 7500 = 2500 units spare, of which 50 percent,
        // 1250, goes to the left: x = 0 lands on 1250 and x = 100 on 8750.
        double ox = ((p2x_ - p1x_) - f * (sxmax_ - sxmin_) * (fx < 0 ? -1 : 1)) * isoLeft_ / 100;
        double oy = ((p2y_ - p1y_) - f * (symax_ - symin_) * (fy < 0 ? -1 : 1)) * isoBottom_ / 100;
        return {p1x_ + ox + (x - sxmin_) * f * (fx < 0 ? -1 : 1),
                p1y_ + oy + (y - symin_) * f * (fy < 0 ? -1 : 1), 0};
    }
    return {p1x_ + (x - sxmin_) * fx, p1y_ + (y - symin_) * fy, 0};
}

// Mapping the origin as well and subtracting it cancels the offsets of ToPlotter, leaving scale
// and direction. Callers add the pen position to get a point.
TFPoint THpglParser::ToPlotterDelta(double dx, double dy) const
{
    TFPoint a = ToPlotter(0, 0);
    TFPoint b = ToPlotter(dx, dy);
    return {b.X - a.X, b.Y - a.Y, 0};
}

TFPoint THpglParser::Out(const TFPoint& plotter) const
{
    return {plotter.X * MmPerPlotterUnit, plotter.Y * MmPerPlotterUnit, 0};
}

TsgDXFLayer& THpglParser::PenLayer()
{
    std::string name = "Pen " + std::to_string(penNumber_);
    TsgDXFLayer& layer = db_.LayerByName(name);
    auto c = penColors_.find(penNumber_);
    TColor color = c != penColors_.end() ? c->second : DefaultPenColor(penNumber_);
    layer.Color = MakeTrueColor(color);
    return layer;
}

// Places an entity on the current page with the layer and line weight of the current pen. These
// are looked up now and not when the stroke began, which is why a pending stroke is flushed before
// a pen change.
void THpglParser::Add(std::unique_ptr<TsgDXFEntity> e)
{
    // This test comes before the page is created, so drawing with an invisible pen does not open a
    // new page.
    if (penNumber_ < 0 || (penNumber_ == 0 && !penColors_.count(0)))
        return;
    if (!pageStarted_) {
        pageStarted_ = true;
        ++page_;
        TsgDXFBlock& b = db_.BlockByName("*Paper_Space_Page" + std::to_string(page_));
        db_.AddLayout("Page " + std::to_string(page_), b, page_);
        block_ = &b;
    }
    e->Layer = &PenLayer();
    auto w = penWidths_.find(penNumber_);
    // Line weights are in hundredths of a millimetre: a 0.35 mm pen gives 35. Wider pens are held
    // at 211, that is 2.11 mm. Without a width for this pen the entity keeps its default weight.
    if (w != penWidths_.end())
        e->LineWeight = static_cast<int16_t>(std::clamp(std::lround(w->second * 100), 0L, 211L));
    block_->Entities.push_back(std::move(e));
}

// Turns the pending stroke into a line for two points or a polyline for more, then empties it.
// Calling it with nothing pending does nothing, so callers need not check.
void THpglParser::FlushStroke()
{
    if (stroke_.size() >= 2) {
        if (stroke_.size() == 2) {
            auto l = std::make_unique<TsgDXFLine>();
            l->Point = Out(stroke_[0]);
            l->Point1 = Out(stroke_[1]);
            Add(std::move(l));
        } else {
            auto p = std::make_unique<TsgDXFLWPolyline>();
            for (const TFPoint& s : stroke_)
                p->Vertices.push_back({Out(s), 0});
            Add(std::move(p));
        }
    }
    stroke_.clear();
}

// Moves the pen to p, in plotter units, and records the path. In polygon mode points go to the
// polygon buffer instead of the drawing: a pen-up move opens a new loop there, and a pen-down move
// extends the last one.
void THpglParser::MoveTo(const TFPoint& p, bool down)
{
    if (polygonMode_) {
        if (!down || polygon_.empty())
            polygon_.push_back({p});
        else
            polygon_.back().push_back(p);
        pen_ = p;
        return;
    }
    if (down) {
        // The first pen-down move also stores where the pen stood, as a stroke needs its starting
        // point. Hence pen_ may be updated only after this.
        if (stroke_.empty())
            stroke_.push_back(pen_);
        stroke_.push_back(p);
    } else {
        FlushStroke();
    }
    pen_ = p;
}

// Takes coordinates in pairs and drops an odd value at the end. A pen-up call without a full pair
// has no move that would end the stroke, so it is flushed directly.
void THpglParser::Plot(std::vector<double> values, bool down, bool relative)
{
    if (values.size() < 2 && !polygonMode_ && !down)
        FlushStroke();
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        TFPoint p = relative ? ToPlotterDelta(values[i], values[i + 1])
                             : ToPlotter(values[i], values[i + 1]);
        // MoveTo updates pen_ on each pass, so relative pairs build on one another: from 0,0 the
        // pairs 100,0 and 0,100 lead to 100,0 and then 100,100.
        if (relative) {
            p.X += pen_.X;
            p.Y += pen_.Y;
        }
        MoveTo(p, down);
    }
}

void THpglParser::Arc(const TFPoint& center, double sweepDegrees, bool draw)
{
    sweepDegrees = SweepOfAtMostOneTurn(sweepDegrees, 360);
    double r = std::hypot(pen_.X - center.X, pen_.Y - center.Y);
    double start = std::atan2(pen_.Y - center.Y, pen_.X - center.X);
    double sweep = DegToRad(sweepDegrees);
    TFPoint end{center.X + r * std::cos(start + sweep), center.Y + r * std::sin(start + sweep), 0};
    if (polygonMode_) {
        std::vector<TFPoint> pts;
        // One chord per 5 degrees, but at least four: a 90 degree arc gets 18. The first point is
        // skipped below because the arc begins where the pen already is.
        AppendArcPoints(pts, center, r, start, sweep,
                        std::max(4, static_cast<int>(std::fabs(sweepDegrees) / 5)));
        for (size_t i = 1; i < pts.size(); ++i)
            MoveTo(pts[i], true);
        return;
    }
    if (draw && r > 0 && sweep != 0) {
        FlushStroke();
        auto a = std::make_unique<TsgDXFArc>();
        a->Center = Out(center);
        a->Radius = r * MmPerPlotterUnit;
        double s = start * 180 / Pi;
        double e = s + sweepDegrees;
        // Arc entities run counter-clockwise from start to end, so a clockwise sweep has its ends
        // swapped: from 0 with a sweep of -90 the arc is stored as -90 to 0.
        a->StartAngle = sweepDegrees > 0 ? s : e;
        a->EndAngle = sweepDegrees > 0 ? e : s;
        // A full turn would have start and end at the same angle, which as an arc is ambiguous, so
        // it becomes a circle.
        if (std::fabs(sweepDegrees) >= 360) {
            auto c = std::make_unique<TsgDXFCircle>();
            c->Center = a->Center;
            c->Radius = a->Radius;
            Add(std::move(c));
        } else {
            Add(std::move(a));
        }
    }
    if (!draw)
        FlushStroke();
    pen_ = end;
}

// The centre is the pen position, which stays as it was. In polygon mode the circle becomes a loop
// of its own, made of 72 chords of 5 degrees.
void THpglParser::Circle(double radius)
{
    double r = std::fabs(radius * UnitsX());
    if (r <= 0)
        return;
    if (polygonMode_) {
        std::vector<TFPoint> pts;
        AppendArcPoints(pts, pen_, r, 0, 2 * Pi, 72);
        polygon_.push_back(pts);
        return;
    }
    FlushStroke();
    auto c = std::make_unique<TsgDXFCircle>();
    c->Center = Out(pen_);
    c->Radius = r * MmPerPlotterUnit;
    Add(std::move(c));
}

// The pen position and corner are opposite corners, both in plotter units. The pen does not move.
// The loop is converted to millimetres here, as AddFill expects.
void THpglParser::Rect(const TFPoint& corner, bool fill)
{
    FlushStroke();
    std::vector<TFPoint> loop{Out(pen_), Out({corner.X, pen_.Y, 0}), Out(corner),
                              Out({pen_.X, corner.Y, 0})};
    if (fill) {
        AddFill({loop});
        return;
    }
    auto p = std::make_unique<TsgDXFLWPolyline>();
    p->Flags = TsgDXFPolyline::FlagClosed;
    for (const TFPoint& v : loop)
        p->Vertices.push_back({v, 0});
    Add(std::move(p));
}

void THpglParser::Wedge(double radius, double start, double sweep, bool fill)
{
    sweep = SweepOfAtMostOneTurn(sweep, 360);
    double r = std::fabs(radius * UnitsX());
    // The outline begins at the pen, which is the wedge's centre, followed by the arc points.
    // Closing the loop then supplies the second straight side.
    std::vector<TFPoint> pts{pen_};
    AppendArcPoints(pts, pen_, r, DegToRad(start), DegToRad(sweep),
                    std::max(4, static_cast<int>(std::fabs(sweep) / 5)));
    FlushStroke();
    std::vector<TFPoint> out;
    for (const TFPoint& p : pts)
        out.push_back(Out(p));
    if (fill) {
        AddFill({out});
        return;
    }
    auto p = std::make_unique<TsgDXFLWPolyline>();
    p->Flags = TsgDXFPolyline::FlagClosed;
    for (const TFPoint& v : out)
        p->Vertices.push_back({v, 0});
    Add(std::move(p));
}

void THpglParser::AddFill(const std::vector<std::vector<TFPoint>>& loops)
{
    auto f = std::make_unique<TsgCADPolyPolygon>();
    // A loop with fewer than three points encloses no area and is left out. If none remains, no
    // entity is added.
    for (const auto& loop : loops)
        if (loop.size() >= 3)
            f->Boundaries.push_back(loop);
    if (!f->Boundaries.empty())
        Add(std::move(f));
}

// Makes one text entity per non-empty line. An empty line adds nothing but still counts as a row,
// so the lines below it keep their distance.
void THpglParser::Label(const std::string& text)
{
    FlushStroke();
    std::string line;
    double lineStep = charHeight_ * 2;
    double a = DegToRad(textAngle_);
    TFPoint start = pen_;
    int row = 0;
    auto emitLine = [&]() {
        if (line.empty())
            return;
        auto t = std::make_unique<TsgDXFText>();
        // Rows step at right angles to the baseline, by twice the character height. At 0 degrees a
        // row moves straight down, and at 90 degrees it moves in the direction of +X.
        TFPoint at{start.X + std::sin(a) * lineStep * row, start.Y - std::cos(a) * lineStep * row,
                   0};
        t->Point = Out(at);
        t->Point1 = t->Point;
        t->Height = charHeight_ * MmPerPlotterUnit;
        t->Rotation = textAngle_;
        t->Text = AnsiToUtf8(line);
        // Origins 11-19 are placed like 1-9. The nine run in three columns of three levels: origin
        // 5 gives (5 - 1) / 3 = 1 and (5 - 1) % 3 = 1, centred both ways, and 14 acts as 4,
        // centred at the bottom.
        int origin = labelOrigin_ > 10 ? labelOrigin_ - 10 : labelOrigin_;
        int column = (std::clamp(origin, 1, 9) - 1) / 3;
        int level = (std::clamp(origin, 1, 9) - 1) % 3;
        t->HAlign = column;
        t->VAlign = level == 0 ? 1 : (level == 1 ? 2 : 3);
        // Origin 1, the default, is plain left and baseline alignment, not left and bottom.
        if (t->HAlign == 0 && level == 0)
            t->VAlign = 0;
        Add(std::move(t));
        line.clear();
    };
    for (char c : text) {
        if (c == '\n') {
            emitLine();
            ++row;
        } else if (c != '\r') {
            line += c;
        }
    }
    emitLine();
}

// Decodes a stream of numbers and flags up to ';' or ESC. Neither of these, nor a flag character,
// falls in a digit range, so a byte's meaning does not depend on its place. Seven-bit mode and
// fractional bits last until the end of the instruction, while the move and absolute flags apply
// to a single pair.
void THpglParser::PolylineEncoded()
{
    // Flags: ':' pen select, '<' next pair is a move, '>' fractional bits, '=' next pair is
    // absolute, '7' seven-bit mode. Values: base 64 (63-126 go on, 191-254 end) or base 32
    // (63-94 go on, 95-126 end), least significant first, the lowest bit the sign.
    bool sevenBit = false;
    int fractional = 0;
    bool nextUp = false;
    bool nextAbsolute = false;
    enum { Coordinate, PenSelect, Fraction } expect = Coordinate;
    bool haveX = false;
    double x = 0;
    auto decoded = [&](int64_t n) {
        // The lowest bit is the sign and the rest the magnitude: 200 decodes to 100 and 201 to
        // -100. With 2 fractional bits, 100 then stands for 25.
        double v = static_cast<double>(n >> 1) * ((n & 1) ? -1 : 1);
        return fractional > 0 ? v / std::ldexp(1.0, fractional) : v;
    };
    int64_t value = 0;
    int64_t multiplier = 1;
    while (pos_ < d_.size() && d_[pos_] != ';' && d_[pos_] != Esc) {
        auto c = static_cast<unsigned char>(d_[pos_++]);
        if (c == ':' || c == '<' || c == '>' || c == '=' || c == '7') {
            if (c == ':')
                expect = PenSelect;
            else if (c == '<')
                nextUp = true;
            else if (c == '>')
                expect = Fraction;
            else if (c == '=')
                nextAbsolute = true;
            else
                sevenBit = true;
            continue;
        }
        int base = sevenBit ? 32 : 64;
        bool last;
        int digit;
        if (sevenBit) {
            if (c >= 63 && c <= 94) {
                digit = c - 63;
                last = false;
            } else if (c >= 95 && c <= 126) {
                digit = c - 95;
                last = true;
            } else {
                continue;
            }
        } else {
            if (c >= 63 && c <= 126) {
                digit = c - 63;
                last = false;
            } else if (c >= 191 && c <= 254) {
                digit = c - 191;
                last = true;
            } else {
                continue;
            }
        }
        // Digits beyond 52 bits cannot change a coordinate that a double holds: a corrupt
        // run of them is ignored rather than overflowing.
        if (multiplier <= (int64_t(1) << 52)) {
            // In base 64 the bytes 71 and 194 are the digits 8 and 3, the second one final, giving
            // 8 + 3 * 64 = 200.
            value += digit * multiplier;
            multiplier *= base;
        }
        if (!last)
            continue;
        int64_t n = value;
        value = 0;
        multiplier = 1;
        if (expect == PenSelect) {
            // The stroke so far belongs to the old pen and has to be added before the number
            // changes.
            FlushStroke();
            penNumber_ = static_cast<int>(n >> 1);
            expect = Coordinate;
            continue;
        }
        if (expect == Fraction) {
            fractional = static_cast<int>(n >> 1);
            expect = Coordinate;
            continue;
        }
        // Coordinates arrive as two separate values, so X is held until Y is complete. An X
        // without a Y at the end of the instruction is dropped.
        if (!haveX) {
            x = decoded(n);
            haveX = true;
            continue;
        }
        double y = decoded(n);
        haveX = false;
        TFPoint p = nextAbsolute ? ToPlotter(x, y) : ToPlotterDelta(x, y);
        if (!nextAbsolute) {
            p.X += pen_.X;
            p.Y += pen_.Y;
        }
        // The pen state is stored in the field, so it carries over to the instructions after this
        // one.
        down_ = !nextUp;
        MoveTo(p, down_);
        nextUp = false;
        nextAbsolute = false;
    }
    if (pos_ < d_.size() && d_[pos_] == ';')
        ++pos_;
}

// Carries out one instruction, with the cursor just past the mnemonic and any blanks. Instructions
// whose parameters are not plain numbers are handled first, before Numbers could consume part of
// their text. A mnemonic without a branch has its numbers read and dropped.
void THpglParser::Command(char a, char b)
{
    std::string m{static_cast<char>(std::toupper(static_cast<unsigned char>(a))),
                  static_cast<char>(std::toupper(static_cast<unsigned char>(b)))};
    if (m == "LB") {
        std::string text;
        while (pos_ < d_.size() && d_[pos_] != terminator_)
            text += d_[pos_++];
        if (pos_ < d_.size())
            ++pos_;
        Label(text);
        return;
    }
    if (m == "PE") {
        PolylineEncoded();
        return;
    }
    if (m == "DT") {
        if (pos_ < d_.size() && d_[pos_] != ';')
            terminator_ = d_[pos_++];
        else
            terminator_ = '\x03';
        Numbers(); // whether the terminator is printed: it never is here
        return;
    }
    if (m == "CO") {
        // A comment in double quotes.
        size_t q = d_.find('"', pos_);
        if (q != std::string_view::npos) {
            size_t e = d_.find('"', q + 1);
            pos_ = e == std::string_view::npos ? d_.size() : e + 1;
        }
        EndCommand();
        return;
    }
    if (m == "WD" || m == "BL") {
        while (pos_ < d_.size() && d_[pos_] != terminator_)
            ++pos_;
        if (pos_ < d_.size())
            ++pos_;
        return;
    }
    if (m == "SM") {
        if (pos_ < d_.size() && d_[pos_] != ';')
            ++pos_;
        EndCommand();
        return;
    }
    std::vector<double> v = Numbers();
    if (m == "PU" || m == "PD") {
        down_ = m == "PD";
        if (!down_ && v.empty())
            FlushStroke();
        Plot(v, down_, relative_);
    } else if (m == "PA" || m == "PR") {
        relative_ = m == "PR";
        Plot(v, down_, relative_);
    } else if (m == "IN" || m == "DF") {
        // Without this flush, a stroke begun before the reset would run on into the moves that
        // follow it.
        FlushStroke();
        relative_ = false;
        scaled_ = false;
        terminator_ = '\x03';
        charHeight_ = 0.375 * PlotterUnitsPerCm;
        textAngle_ = 0;
        labelOrigin_ = 1;
        polygonMode_ = false;
        if (m == "IN") {
            down_ = false;
            pen_ = {};
        }
    } else if (m == "IP") {
        if (v.size() >= 2) {
            // The extent is taken before P1 changes, so that giving P1 alone moves the whole
            // frame: with P2 at 10000,7500 and P1 at 0,0, IP1000,1000 puts P2 at 11000,8500.
            double w = p2x_ - p1x_, h = p2y_ - p1y_;
            p1x_ = v[0];
            p1y_ = v[1];
            p2x_ = v.size() >= 4 ? v[2] : p1x_ + w;
            p2y_ = v.size() >= 4 ? v[3] : p1y_ + h;
        }
    } else if (m == "SC") {
        if (v.size() >= 4) {
            sxmin_ = v[0];
            sxmax_ = v[1];
            symin_ = v[2];
            symax_ = v[3];
            scaleType_ = v.size() >= 5 ? IntParam(v[4]) : 0;
            isoLeft_ = v.size() >= 6 ? v[5] : 50;
            isoBottom_ = v.size() >= 7 ? v[6] : 50;
            // Refuses an empty range, which would divide by zero in ToPlotter and UnitsX, and zero
            // factors for type 2. Coordinates are then taken as plotter units.
            bool valid = scaleType_ == 2 ? (sxmax_ != 0 && symax_ != 0)
                                         : (sxmax_ != sxmin_ && symax_ != symin_);
            scaled_ = valid;
        } else {
            scaled_ = false;
        }
    } else if (m == "PS") {
        if (v.size() >= 2) {
            p1x_ = 0;
            p1y_ = 0;
            p2x_ = v[0];
            p2y_ = v[1];
        }
    } else if (m == "SP") {
        FlushStroke();
        // No parameter selects pen 0, which puts the pen away: Add drops what it draws unless that
        // pen was given a colour.
        penNumber_ = v.empty() ? 0 : IntParam(v[0]);
    } else if (m == "PW") {
        double width = v.empty() ? 0.35 : v[0];
        // A second value names the one pen to change. Without it the width goes to pens 0-255.
        if (v.size() >= 2)
            penWidths_[IntParam(v[1])] = width;
        else
            for (int p = 0; p < 256; ++p)
                penWidths_[p] = width;
    } else if (m == "PC") {
        if (v.size() >= 4)
            penColors_[IntParam(v[0])] = RGB(IntParam(v[1]), IntParam(v[2]), IntParam(v[3]));
        else if (!v.empty())
            penColors_.erase(IntParam(v[0]));
    } else if (m == "CI") {
        if (!v.empty())
            Circle(v[0]);
    } else if (m == "AA" || m == "AR") {
        if (v.size() >= 3) {
            TFPoint c = m == "AA" ? ToPlotter(v[0], v[1]) : ToPlotterDelta(v[0], v[1]);
            if (m == "AR") {
                c.X += pen_.X;
                c.Y += pen_.Y;
            }
            Arc(c, v[2], down_);
        }
    } else if (m == "AT" || m == "RT") {
        if (v.size() >= 4) {
            bool rel = m == "RT";
            TFPoint p1 = rel ? ToPlotterDelta(v[0], v[1]) : ToPlotter(v[0], v[1]);
            TFPoint p2 = rel ? ToPlotterDelta(v[2], v[3]) : ToPlotter(v[2], v[3]);
            if (rel) {
                p1 = {p1.X + pen_.X, p1.Y + pen_.Y, 0};
                p2 = {p2.X + pen_.X, p2.Y + pen_.Y, 0};
            }
            // The circle through the current point, p1 and p2.
            TFPoint p0 = pen_;
            // This is four times the signed area of the triangle of the three points. Near zero
            // they lie on one line and have no circle, so the pen goes straight to p2.
            double d = 2 * (p0.X * (p1.Y - p2.Y) + p1.X * (p2.Y - p0.Y) + p2.X * (p0.Y - p1.Y));
            if (std::fabs(d) < 1e-12) {
                MoveTo(p2, down_);
            } else {
                auto sq = [](const TFPoint& p) { return p.X * p.X + p.Y * p.Y; };
                // For 0,0, 100,100 and 200,0 the centre comes out at 100,0.
                TFPoint c{
                    (sq(p0) * (p1.Y - p2.Y) + sq(p1) * (p2.Y - p0.Y) + sq(p2) * (p0.Y - p1.Y)) / d,
                    (sq(p0) * (p2.X - p1.X) + sq(p1) * (p0.X - p2.X) + sq(p2) * (p1.X - p0.X)) / d,
                    0};
                double a0 = std::atan2(p0.Y - c.Y, p0.X - c.X);
                double a1 = std::atan2(p1.Y - c.Y, p1.X - c.X);
                double a2 = std::atan2(p2.Y - c.Y, p2.X - c.X);
                auto ccw = [](double from, double to) {
                    double s = std::fmod(to - from, 2 * Pi);
                    return s < 0 ? s + 2 * Pi : s;
                };
                // Both angles are measured counter-clockwise from the start. In the example above
                // the end lies at 180 degrees but the middle point at 270, beyond it, so the sweep
                // becomes 180 - 360 = -180 and the arc passes through the middle point.
                double sweep = ccw(a0, a2);
                if (ccw(a0, a1) > sweep)
                    sweep -= 2 * Pi; // p1 lies on the clockwise way round
                Arc(c, sweep * 180 / Pi, down_);
            }
        }
    } else if (m == "EA" || m == "ER" || m == "RA" || m == "RR") {
        if (v.size() >= 2) {
            bool rel = m == "ER" || m == "RR";
            TFPoint c = rel ? ToPlotterDelta(v[0], v[1]) : ToPlotter(v[0], v[1]);
            if (rel) {
                c.X += pen_.X;
                c.Y += pen_.Y;
            }
            Rect(c, m == "RA" || m == "RR");
        }
    } else if (m == "EW" || m == "WG") {
        if (v.size() >= 3)
            Wedge(v[0], v[1], v[2], m == "WG");
    } else if (m == "PM") {
        int mode = v.empty() ? 0 : IntParam(v[0]);
        if (mode == 0) {
            FlushStroke();
            polygonMode_ = true;
            polygon_.clear();
            // The pen position is the first point of the first loop. If a pen-up move follows at
            // once, this loop keeps that single point and is skipped when the polygon is drawn.
            polygon_.push_back({pen_});
        } else if (mode == 2) {
            polygonMode_ = false;
        }
    } else if (m == "FP" || m == "EP") {
        std::vector<std::vector<TFPoint>> loops;
        for (const auto& loop : polygon_) {
            std::vector<TFPoint> out;
            for (const TFPoint& p : loop)
                out.push_back(Out(p));
            // Two points are enough for an outline. For a fill, AddFill applies its own limit of
            // three.
            if (out.size() >= 2)
                loops.push_back(std::move(out));
        }
        if (m == "FP") {
            AddFill(loops);
        } else {
            for (const auto& loop : loops) {
                auto p = std::make_unique<TsgDXFLWPolyline>();
                p->Flags = TsgDXFPolyline::FlagClosed;
                for (const TFPoint& pt : loop)
                    p->Vertices.push_back({pt, 0});
                Add(std::move(p));
            }
        }
    } else if (m == "SI") {
        if (v.size() >= 2)
            charHeight_ = v[1] * PlotterUnitsPerCm;
        else
            charHeight_ = 0.375 * PlotterUnitsPerCm;
    } else if (m == "SR") {
        if (v.size() >= 2)
            charHeight_ = v[1] / 100 * std::fabs(p2y_ - p1y_);
        else
            charHeight_ = 0.015 * std::fabs(p2y_ - p1y_);
    } else if (m == "DI" || m == "DR") {
        // The two values are a direction vector, of which the angle alone counts: 0,1 gives 90
        // degrees. A zero vector has no direction and falls back to horizontal.
        textAngle_ =
            v.size() >= 2 && (v[0] != 0 || v[1] != 0) ? std::atan2(v[1], v[0]) * 180 / Pi : 0;
    } else if (m == "LO") {
        labelOrigin_ = v.empty() ? 1 : IntParam(v[0]);
    } else if (m == "PG") {
        // The stroke is flushed first so that it lands on the page it was drawn on, and so that
        // the test for an empty page counts it.
        FlushStroke();
        if (pageStarted_ && !block_->Entities.empty())
            pageStarted_ = false;
    }
}

// Looks ahead with the same cursor and language mode that Run uses, because SkipEscape changes
// both, and puts them back at the end. The first thing that is not skipped decides: "PU100" and
// "INSP1" pass, while "SPEED" fails, since SP is known but EE is not.
bool THpglParser::OpensWithAnInstruction()
{
    // Bytes (or escape sequences and job language lines) looked at, at most.
    constexpr int Lookahead = 4096;
    const size_t start = pos_;
    const bool mode = hpglMode_;
    bool found = false;
    for (int n = 0; n < Lookahead && pos_ < d_.size(); ++n) {
        const unsigned char c = static_cast<unsigned char>(d_[pos_]);
        if (c == Esc) {
            SkipEscape();
            continue;
        }
        // Outside plot mode bytes are passed over one by one until an escape sequence switches it
        // on.
        if (!hpglMode_ || c < 0x20 || c == ' ' || c == ';') {
            ++pos_;
            continue;
        }
        if (c == '@') {
            // A line of printer job language.
            while (pos_ < d_.size() && d_[pos_] != '\n')
                ++pos_;
            continue;
        }
        if (pos_ + 1 >= d_.size() || !IsMnemonic(d_[pos_], d_[pos_ + 1]))
            break;
        const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(d_[pos_ + 1])));
        const char a = static_cast<char>(std::toupper(c));
        size_t i = pos_ + 2;
        while (i < d_.size() && (d_[i] == ' ' || d_[i] == '\t'))
            ++i;
        // Labels, comments, terminators, symbols and encoded numbers take any characters.
        const bool anyText = (a == 'L' && b == 'B') || (a == 'C' && b == 'O') ||
                             (a == 'D' && b == 'T') || (a == 'S' && b == 'M') ||
                             (a == 'P' && b == 'E') || (a == 'B' && b == 'L') ||
                             (a == 'W' && b == 'D');
        // An instruction that takes free text cannot be judged by its next character, and at the
        // end of the data there is none, so the mnemonic alone is enough.
        if (anyText || i >= d_.size()) {
            found = true;
            break;
        }
        const char next = d_[i];
        found = std::isdigit(static_cast<unsigned char>(next)) || next == '-' || next == '+' ||
                next == '.' || next == ',' || next == ';' || next == '\r' || next == '\n' ||
                next == Esc || (i + 1 < d_.size() && IsMnemonic(next, d_[i + 1]));
        break;
    }
    pos_ = start;
    hpglMode_ = mode;
    return found;
}

// Drives the parser from start to end, and throws before adding anything if the data does not open
// like a plot. Bytes that are neither an escape sequence nor the start of a letter pair are
// stepped over, such as the semicolon left after a label's terminator.
void THpglParser::Run()
{
    if (!OpensWithAnInstruction())
        throw eCADReadException(NoCommandsMessage());
    bool any = false;
    while (pos_ < d_.size()) {
        char c = d_[pos_];
        if (c == Esc) {
            SkipEscape();
            continue;
        }
        if (!hpglMode_) {
            ++pos_;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) && pos_ + 1 < d_.size() &&
            std::isalpha(static_cast<unsigned char>(d_[pos_ + 1]))) {
            char b = d_[pos_ + 1];
            pos_ += 2;
            // Blanks may separate the mnemonic from its parameters.
            while (pos_ < d_.size() && (d_[pos_] == ' ' || d_[pos_] == '\t'))
                ++pos_;
            Command(c, b);
            any = true;
            continue;
        }
        ++pos_;
    }
    // A plot may end with the pen down, and its last stroke would otherwise be lost.
    FlushStroke();
    if (!any)
        throw eCADReadException(NoCommandsMessage());
}

} // namespace

// Fills db from data held in memory, which must stay valid during the call. The parser's exception
// passes through to the caller, in which case units and file name are not set.
void ReadHpglData(std::string_view data, const std::string& fileName, TsgDXFConverter& db)
{
    THpglParser parser(data, fileName, db);
    parser.Run();
    // In DXF the unit code 4 means millimetres, matching the conversion in Out.
    db.InsUnits = 4;
    db.FileName = fileName;
    db.MarkUsedLayers();
}

void ReadHpglFile(const std::string& fileName, TsgDXFConverter& db)
{
    // The mapping has to stay open until the reading is done, as the parser works on a view of its
    // bytes.
    TMappedFile file(fileName);
    ReadHpglData(file.Data(), fileName, db);
}

} // namespace tarn
