/*
 * Fills the drawing database from the group stream of a DXF file. Run takes the sections in file
 * order and hands each one to its reader, which collects a record at a time and turns it into
 * layers, blocks, entities or layouts. A record ends at the next group 0, which goes back through
 * Unread so that the calling loop sees it. Text decoding depends on the version found in the
 * header, so the header has to come before the texts. References by name or handle are queued
 * while reading and resolved in Finish, once the sections are read. Large ASCII entity sections
 * are split among worker threads, whose results are joined before reading goes on.
 */
#include "platform/cad/DxfReader.h"

#include "platform/cad/CadExceptions.h"
#include "platform/cad/CadParallel.h"
#include "platform/cad/CadText.h"
#include "platform/cad/DxfParser.h"
#include "platform/cad/MappedFile.h"

#include <algorithm>
#include <cctype>

namespace tarn {
namespace {

bool Is(std::string_view a, std::string_view b)
{
    return a == b;
}

} // namespace

// The first group with the code wins. The pointer leads into Groups, so it is good only until
// CollectRecord refills the record.
const TDxfGroup* TDxfParser::TRecord::Find(int code) const
{
    for (const TDxfGroup& g : Groups)
        if (g.Code == code)
            return &g;
    return nullptr;
}

// The default stands in for a missing group, not for an empty one: a group that is present without
// text gives an empty result.
std::string_view TDxfParser::TRecord::Text(int code, std::string_view def) const
{
    const TDxfGroup* g = Find(code);
    return g ? g->Text : def;
}

double TDxfParser::TRecord::Double(int code, double def) const
{
    const TDxfGroup* g = Find(code);
    return g ? g->AsDouble() : def;
}

int TDxfParser::TRecord::Int(int code, int def) const
{
    const TDxfGroup* g = Find(code);
    return g ? g->AsInt() : def;
}

// The Y and Z codes follow from the X code: xCode 10 takes 10, 20 and 30, while 16 takes 16, 26
// and 36. A coordinate that is absent keeps its value from `def`, and of repeated codes the last
// one counts, unlike in Find.
TFPoint TDxfParser::TRecord::Point(int xCode, TFPoint def) const
{
    TFPoint p = def;
    for (const TDxfGroup& g : Groups) {
        if (g.Code == xCode)
            p.X = g.AsDouble();
        else if (g.Code == xCode + 10)
            p.Y = g.AsDouble();
        else if (g.Code == xCode + 20)
            p.Z = g.AsDouble();
    }
    return p;
}

TDxfParser::TDxfParser(TDxfGroupReader& reader, TsgDXFConverter& db) : reader_(reader), db_(db) {}

// A group put back by Unread comes first, with the offset it was read at. Comment groups (999) are
// dropped here, so no other method has to expect them. groupOffset_ is that of the group just
// returned, which ReadEntityRecords needs to mark the section's end.
bool TDxfParser::Read(TDxfGroup& g)
{
    if (hasPending_) {
        g = pending_;
        hasPending_ = false;
        groupOffset_ = pendingOffset_;
        return true;
    }
    for (;;) {
        const size_t at = reader_.Offset();
        if (!reader_.Next(g))
            return false;
        if (g.Code != 999) {
            groupOffset_ = at;
            return true;
        }
    }
}

// There is one slot: a second Unread before the next Read would overwrite the first group. The
// group must be the one Read returned last, as its offset is taken from groupOffset_.
void TDxfParser::Unread(const TDxfGroup& g)
{
    pending_ = g;
    hasPending_ = true;
    pendingOffset_ = groupOffset_;
}

std::string TDxfParser::Str(std::string_view raw) const
{
    if (!ansi_)
        return std::string(raw);
    return AnsiToUtf8(raw);
}

// `zero` is the group 0 that opened the record. After the call hasPending_ tells how the record
// ended: true when the next group 0 was met, false when the data ran out first, so that callers
// can leave out a record that may be cut short.
void TDxfParser::CollectRecord(const TDxfGroup& zero, TRecord& record)
{
    record.Type = zero.Text;
    record.Pos = zero.Pos;
    record.Groups.clear();
    record.XData.clear();
    int braces = 0;
    TDxfGroup g;
    while (Read(g)) {
        if (g.Code == 0) {
            Unread(g);
            break;
        }
        // Groups between 102 "{..." and 102 "}" are application data and are dropped. A 330 in
        // there, for example, would otherwise be taken by Find for the record's owner. The count
        // allows nesting, and a stray "}" does not bring it below zero.
        if (g.Code == 102) {
            if (!g.Text.empty() && g.Text.front() == '{')
                ++braces;
            else if (g.Text == "}" && braces > 0)
                --braces;
            continue;
        }
        if (braces > 0)
            continue;
        // Extended data is kept apart, so that lookups by code in Groups do not run into it.
        if (g.Code >= 1000)
            record.XData.push_back(g);
        else
            record.Groups.push_back(g);
    }
}

void TDxfParser::Run()
{
    TDxfGroup g;
    bool any = false;
    bool ended = false;
    while (Read(g)) {
        if (g.Code != 0)
            reader_.Fail(g, "a \"0\" group was expected but group " + std::to_string(g.Code) +
                                " was found");
        if (Is(g.Text, "EOF")) {
            ended = true;
            break;
        }
        if (!Is(g.Text, "SECTION"))
            reader_.Fail(g,
                         "\"SECTION\" was expected but \"" + std::string(g.Text) + "\" was found");
        TDxfGroup name;
        // When the data ends right after "SECTION", what was read before is kept and the drawing
        // is marked incomplete; a name that is missing for another reason is an error.
        const bool named = Read(name);
        if (!named && reader_.Truncated())
            break;
        if (!named || name.Code != 2)
            reader_.Fail(g, "the section has no name");
        any = true;
        if (Is(name.Text, "HEADER"))
            ReadHeader();
        else if (Is(name.Text, "TABLES"))
            ReadTables();
        else if (Is(name.Text, "BLOCKS"))
            ReadBlocks();
        else if (Is(name.Text, "ENTITIES"))
            ReadEntities();
        else if (Is(name.Text, "OBJECTS"))
            ReadObjects();
        else
            SkipSection();
    }
    // Without a single named section there is nothing to keep, so this fails even for truncated
    // data, which otherwise is accepted as incomplete.
    if (!any && reader_.Truncated())
        reader_.FailTruncated();
    if (!any)
        reader_.Fail(g.Pos, "the file holds no DXF sections");
    // A file that stops without its "EOF" counts as incomplete too. Finish still runs, so the part
    // that was read has its references resolved.
    db_.Incomplete = !ended || reader_.Truncated();
    Finish();
}

void TDxfParser::SkipSection()
{
    TDxfGroup g;
    while (Read(g))
        if (g.Code == 0 && (Is(g.Text, "ENDSEC") || Is(g.Text, "EOF"))) {
            // "EOF" goes back so that Run meets it and knows the file ended properly; "ENDSEC" is
            // used up here.
            if (Is(g.Text, "EOF"))
                Unread(g);
            return;
        }
}

// A group 9 names a variable and the groups after it, up to the next 9, are its values. Hence
// `variable` is kept across iterations and each branch also checks the code.
void TDxfParser::ReadHeader()
{
    TDxfGroup g;
    std::string variable;
    // The corners start inverted, so without extents in the header the test after the loop (1 <=
    // -1) fails and HeaderExtents is left alone.
    TFPoint extMin{1, 1, 0}, extMax{-1, -1, 0};
    while (Read(g)) {
        if (g.Code == 0) {
            // Any other group 0 is put back for Run, which accepts "EOF" and "SECTION" and reports
            // the rest as an error.
            if (!Is(g.Text, "ENDSEC"))
                Unread(g);
            break;
        }
        if (g.Code == 9) {
            variable = std::string(g.Text);
            continue;
        }
        if (variable == "$ACADVER" && g.Code == 1) {
            // The codes are compared as text, which works because they have the same length:
            // "AC1015" is less than "AC1021", so its texts go through AnsiToUtf8 in Str, while
            // those of "AC1032" are taken as they are.
            db_.Version = std::string(g.Text);
            // From R2007 (AC1021) on texts are UTF-8; before, Windows code pages.
            ansi_ = db_.Version < "AC1021";
        } else if (variable == "$EXTMIN" || variable == "$EXTMAX") {
            TFPoint& p = variable == "$EXTMIN" ? extMin : extMax;
            if (g.Code == 10)
                p.X = g.AsDouble();
            else if (g.Code == 20)
                p.Y = g.AsDouble();
        } else if (variable == "$INSUNITS" && g.Code == 70) {
            db_.InsUnits = g.AsInt();
        } else if (variable == "$DIMASZ" && g.Code == 40) {
            db_.DimArrowSize = g.AsDouble();
        } else if (variable == "$DIMTXT" && g.Code == 40) {
            db_.DimTextHeight = g.AsDouble();
        } else if (variable == "$DIMGAP" && g.Code == 40) {
            db_.DimGap = g.AsDouble();
        } else if (variable == "$DIMSCALE" && g.Code == 40) {
            double s = g.AsDouble();
            // A scale of zero or below is replaced by 1, so that sizes multiplied by it do not
            // vanish or change sign.
            db_.DimScale = s > 0 ? s : 1;
        } else if (variable == "$LTSCALE" && g.Code == 40) {
            double s = g.AsDouble();
            db_.LineTypeScale = s > 0 ? s : 1;
        } else if (variable == "$TILEMODE" && g.Code == 70) {
            tileMode_ = g.AsInt();
        }
    }
    if (extMin.X <= extMax.X && extMin.Y <= extMax.Y)
        db_.HeaderExtents = TCadBox::Of(extMin.X, extMin.Y, extMax.X, extMax.Y);
}

// `table` holds the name of the table being read, from its TABLE record up to ENDTAB. An entry is
// taken only if its type fits that table, so stray records between tables are passed over.
void TDxfParser::ReadTables()
{
    TDxfGroup g;
    std::string table;
    while (Read(g)) {
        if (g.Code != 0)
            continue;
        if (Is(g.Text, "ENDSEC"))
            return;
        if (Is(g.Text, "EOF")) {
            Unread(g);
            return;
        }
        CollectRecord(g, record_);
        if (Is(record_.Type, "TABLE")) {
            table = std::string(record_.Text(2));
        } else if (Is(record_.Type, "ENDTAB")) {
            table.clear();
        } else if (table == "LAYER" && Is(record_.Type, "LAYER")) {
            ReadLayer(record_);
        } else if (table == "LTYPE" && Is(record_.Type, "LTYPE")) {
            ReadLineType(record_);
        } else if (table == "VPORT" && Is(record_.Type, "VPORT")) {
            ReadVPort(record_);
        } else if (table == "BLOCK_RECORD" && Is(record_.Type, "BLOCK_RECORD")) {
            // Finish uses this map to get from a layout's block record handle to the block. The
            // name is decoded just as in ReadBlocks, so that both spell it alike.
            if (const TDxfGroup* h = record_.Find(5))
                blockRecordNames_[h->AsHandle()] = DecodeDxfName(Str(record_.Text(2)));
        }
    }
}

void TDxfParser::ReadLayer(const TRecord& r)
{
    std::string name = DecodeDxfName(Str(r.Text(2)));
    if (name.empty())
        return;
    TsgDXFLayer& layer = db_.LayerByName(name);
    int color = r.Int(62, 7);
    // A negative colour marks a layer that is switched off.
    layer.Visible = color >= 0;
    // Colour 0 is no usable layer colour and becomes 7. The sign has already gone into Visible: -3
    // gives colour 3 on a hidden layer.
    layer.Color = color == 0 ? 7 : std::abs(color);
    // A true colour replaces the indexed one, but visibility still comes from the sign of group
    // 62.
    if (const TDxfGroup* tc = r.Find(420))
        layer.Color = MakeTrueColor(DxfTrueColorToTColor(tc->AsInt()));
    // Bit 1 is frozen and bit 4 is locked, so a value of 5 sets both.
    int flags = r.Int(70);
    layer.Frozen = (flags & 1) != 0;
    layer.Locked = (flags & 4) != 0;
    layer.LineWeight = static_cast<int16_t>(r.Int(370, LineWeightDefault));
    std::string_view lineType = r.Text(6);
    if (!lineType.empty() && !IsByLayer(lineType))
        layer.LineType = &db_.LineTypeByName(DecodeDxfName(Str(lineType)));
    else
        layer.LineType = nullptr;
    if (const TDxfGroup* h = r.Find(5)) {
        layer.Handle = h->AsHandle();
        // The map keeps the layer's address until Finish resolves the frozen layers of viewports,
        // so the database must not move its layers while reading.
        layerHandles_[layer.Handle] = &layer;
    }
}

bool TDxfParser::IsByLayer(std::string_view name)
{
    std::string key(name);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key == "bylayer";
}

void TDxfParser::ReadLineType(const TRecord& r)
{
    std::string name = DecodeDxfName(Str(r.Text(2)));
    if (name.empty() || IsByLayer(name))
        return;
    TsgDXFLineType& lt = db_.LineTypeByName(name);
    // A line type defined twice takes the later pattern instead of both run together.
    lt.Pattern.clear();
    // Shapes and texts within a pattern (group 74) are drawn as the gap they stand in.
    for (const TDxfGroup& g : r.Groups)
        if (g.Code == 49)
            lt.Pattern.push_back(g.AsDouble());
}

void TDxfParser::ReadVPort(const TRecord& r)
{
    std::string name(r.Text(2));
    if (name.empty())
        return;
    // Several "*ACTIVE" entries describe tiled views; the first is the current one.
    if (name == "*ACTIVE" && db_.ActiveVPort())
        return;
    TsgDXFVport& v = db_.AddVPort(name);
    v.ViewCenter = r.Point(12);
    // The centre is a point in the view plane, so a Z that came with it is dropped.
    v.ViewCenter.Z = 0;
    v.ViewHeight = r.Double(40);
    v.ViewAspectRatio = r.Double(41, 1);
    v.ViewTwist = r.Double(51);
    // Without a direction the view looks straight down on the XY plane.
    v.ViewDirection = r.Point(16, {0, 0, 1});
    v.ViewTarget = r.Point(17);
}

void TDxfParser::ReadBlocks()
{
    TDxfGroup g;
    TsgDXFBlock* block = nullptr;
    while (Read(g)) {
        if (g.Code != 0)
            continue;
        if (Is(g.Text, "ENDSEC"))
            break;
        if (Is(g.Text, "EOF")) {
            Unread(g);
            break;
        }
        CollectRecord(g, record_);
        // No pending group means the data ended inside this record, which may lack groups and is
        // therefore left out.
        if (!hasPending_)
            break;
        if (Is(record_.Type, "BLOCK")) {
            // Group 3 repeats the block name and is used when group 2 is missing.
            std::string name = DecodeDxfName(Str(record_.Text(2, record_.Text(3))));
            block = &db_.BlockByName(name);
            block->BasePoint = record_.Point(10);
            block->Flags = record_.Int(70);
            block->XRefPath = Str(record_.Text(1));
            // Finish falls back on this handle when a layout's block record is not found by name.
            if (const TDxfGroup* owner = record_.Find(330)) {
                block->RecordHandle = owner->AsHandle();
                blockOwners_[block->RecordHandle] = block;
            }
        } else if (Is(record_.Type, "ENDBLK")) {
            // The sequence is closed before the block changes, so that it does not reach into the
            // next block.
            EndSequence();
            block = nullptr;
        } else {
            // An entity outside BLOCK and ENDBLK goes to model space.
            AddEntity(record_, block ? *block : *db_.ModelLayout().Block);
        }
    }
    EndSequence();
}

void TDxfParser::ReadEntities()
{
    TsgDXFBlock& model = *db_.ModelLayout().Block;
    // Read in parts, the reader stops on the section's end and the pass below ends at once.
    ReadEntitiesInParts(model);
    // If the parts were not used, nothing has been appended to the model and the reader has not
    // moved, so this pass reads the whole section.
    ReadEntityRecords(model);
    EndSequence();
}

// Serves both the whole file and a single part. A part runs on a worker thread, so where it would
// have to add a block or meets the end of the file it throws TNotAlike, and the section is read
// again in one pass.
void TDxfParser::ReadEntityRecords(TsgDXFBlock& model)
{
    TDxfGroup g;
    while (Read(g)) {
        if (g.Code != 0)
            continue;
        if (Is(g.Text, "ENDSEC") && part_) {
            // The offset of the "ENDSEC" group, counted from the start of the part. It stays npos
            // in a part that ends before the section does.
            sectionEnd_ = groupOffset_;
            return;
        }
        if (Is(g.Text, "ENDSEC"))
            break;
        if (Is(g.Text, "EOF")) {
            if (part_)
                throw TNotAlike{};
            Unread(g);
            break;
        }
        CollectRecord(g, record_);
        // An entity that runs into the end of the data may have lost groups: it is left out.
        if (!part_ && !hasPending_)
            break;
        bool paper = record_.Int(67) == 1;
        // The paper space block is looked up at the first entity that needs it. A part cannot do
        // so, as BlockByName may change the database that the threads share.
        if (paper && !paperBlock_) {
            if (part_)
                throw TNotAlike{};
            paperBlock_ = &db_.BlockByName("*Paper_Space");
        }
        AddEntity(record_, paper ? *paperBlock_ : model);
    }
}

// Makes the parser of one part: it shares the database and the text decoding with the whole parser
// but has its own record, pending group and reference queues. `paper` is null when the drawing has
// no paper space block yet.
TDxfParser::TDxfParser(TDxfGroupReader& reader, const TDxfParser& whole, TsgDXFBlock* paper)
    : reader_(reader), db_(whole.db_), part_(true), ansi_(whole.ansi_), paperBlock_(paper)
{
}

namespace {

// Lines of an ASCII file: the line starting at `pos` without its line end; `next` receives
// the start of the following line.
std::string_view LineAt(std::string_view text, size_t pos, size_t& next)
{
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
        end = text.size();
    // For a last line without a line end this is one past the end of the text, so callers must
    // compare `next` with their limit before using it.
    next = end + 1;
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool IsCodeZero(std::string_view line)
{
    // Codes are often padded on the left, as in "  0".
    return TrimDxfBlanks(line) == "0";
}

bool IsInteger(std::string_view line)
{
    line = TrimDxfBlanks(line);
    if (!line.empty() && line.front() == '-')
        line.remove_prefix(1);
    return !line.empty() &&
           std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The offset of the "0" code line of the first record at or after `from` and before `end`
// that a part may start with: not a vertex, attribute or sequence end, which belong to the
// record before them. A "0" line followed by a line that is no number is a group code, as
// the line after a value is always a code. npos when there is none.
size_t NextPartStart(std::string_view text, size_t from, size_t end)
{
    size_t pos = from;
    // `from` may fall inside a line; the search then begins at the next line, since half a line
    // such as the "0" of "10" could pass for a code.
    if (pos > 0 && text[pos - 1] != '\n') {
        pos = text.find('\n', pos);
        if (pos == std::string_view::npos)
            return pos;
        ++pos;
    }
    while (pos < end) {
        size_t next = 0, after = 0;
        std::string_view line = LineAt(text, pos, next);
        if (next < end && IsCodeZero(line)) {
            std::string_view type = LineAt(text, next, after);
            // In "0", "LINE" the first line is a code and its offset is returned; in "0", "10" the
            // zero is a value and the search goes on.
            if (!IsInteger(type) && type != "VERTEX" && type != "SEQEND" && type != "ATTRIB")
                return pos;
        }
        pos = next;
    }
    return std::string_view::npos;
}

} // namespace

// Returns true when the section was read in parts and joined, with the reader placed on its
// "ENDSEC". On false the model and the reader are as before and the caller reads the section
// itself.
bool TDxfParser::ReadEntitiesInParts(TsgDXFBlock& model)
{
    const std::string_view text = reader_.AsciiText();
    const size_t begin = reader_.Offset();
    // A pending group has already left the reader, so the parts would miss it. The test for zero
    // also guards the division below.
    if (part_ || hasPending_ || text.empty() || DxfPartBytes == 0 ||
        text.size() - begin < 2 * DxfPartBytes)
        return false;
    // The parts cover the rest of the file: the part that meets the section's end stops
    // there, and the parts after it are left unused.
    const size_t end = text.size();
    // A few parts a thread: a thread the machine holds back leaves its later parts to others.
    const size_t count = std::min({4 * CadThreads(), size_t{64}, (end - begin) / DxfPartBytes});
    // With parts of 4 MiB, 40 MiB left and 8 threads, the count is the smallest of 32, 64 and 10,
    // thus 10.
    if (count < 2)
        return false;

    // Each part collects into blocks of its own, so the threads need no lock for them. Reader
    // stands before Parser because the parser refers to it and must be destroyed first. The parser
    // may also point to Paper, so a TPart must stay where it is.
    struct TPart {
        size_t Begin = 0, End = 0;
        TsgDXFBlock Model, Paper;
        std::unique_ptr<TDxfGroupReader> Reader;
        std::unique_ptr<TDxfParser> Parser;
        int64_t Lines = 0;
        bool Alike = false;
    };
    std::vector<std::unique_ptr<TPart>> parts;
    size_t start = begin;
    for (size_t i = 1; i <= count && start < end; ++i) {
        // An even cut is moved forward to the next record that may start a part. From 1000 to
        // 41000 in 10 parts, the first cut is sought from 5000 on.
        size_t stop =
            i == count ? end : NextPartStart(text, begin + (end - begin) * i / count, end);
        if (stop == std::string_view::npos)
            stop = end;
        // A record longer than a part makes two cuts land on the same place; the second would be
        // an empty part.
        if (stop <= start)
            continue;
        auto part = std::make_unique<TPart>();
        part->Begin = start;
        part->End = stop;
        parts.push_back(std::move(part));
        start = stop;
    }
    TsgDXFBlock* paper = db_.FindBlock("*Paper_Space");
    const std::string fileName = db_.FileName;
    auto read = [&](TPart& part) {
        try {
            std::string_view piece = text.substr(part.Begin, part.End - part.Begin);
            part.Model.Name = "*Model_Space";
            part.Paper.Name = "*Paper_Space";
            part.Reader = TDxfGroupReader::OpenAsciiPart(piece, fileName);
            part.Parser.reset(new TDxfParser(*part.Reader, *this, paper ? &part.Paper : nullptr));
            part.Parser->ReadEntityRecords(part.Model);
            part.Parser->EndSequence();
            // Lines are counted up to "ENDSEC" only, or over the whole piece if it has none, so
            // that the reader's line number is right after the jump.
            piece = piece.substr(0, part.Parser->sectionEnd_);
            part.Lines = std::count(piece.begin(), piece.end(), '\n');
            part.Alike = true;
        } catch (...) {
            // Read again in a single pass, which raises the error where there is one.
            part.Alike = false;
        }
    };
    RunInParts(parts.size(), [&](size_t k) { read(*parts[k]); });
    // Finds the part that met the section's end. The ones before it must all have been read
    // without an error; those after it hold other sections, so their failures do not matter.
    size_t last = 0;
    while (last < parts.size() && parts[last]->Alike &&
           parts[last]->Parser->sectionEnd_ == std::string_view::npos)
        ++last;
    if (last == parts.size() || !parts[last]->Alike)
        return false;
    parts.resize(last + 1);

    size_t models = 0;
    int64_t lines = 0;
    for (const auto& p : parts) {
        models += p->Model.Entities.size();
        lines += p->Lines;
    }
    model.Entities.reserve(model.Entities.size() + models);
    // The queues hold pointers to entities, so the elements moved here must leave the entities
    // themselves at their addresses.
    const auto append = [](auto& to, auto& from) {
        to.insert(to.end(), std::make_move_iterator(from.begin()),
                  std::make_move_iterator(from.end()));
    };
    // Joining in file order keeps the drawing order of the entities that a single pass gives.
    for (const auto& p : parts) {
        append(model.Entities, p->Model.Entities);
        // Entities in Paper imply that `paper` is not null, as a part without it throws at its
        // first paper space entity.
        if (!p->Paper.Entities.empty()) {
            paperBlock_ = paper;
            append(paper->Entities, p->Paper.Entities);
        }
        TDxfParser& q = *p->Parser;
        append(insertBlocks_, q.insertBlocks_);
        append(viewportLayerHandles_, q.viewportLayerHandles_);
        append(viewportLayerNames_, q.viewportLayerNames_);
        append(imageRefs_, q.imageRefs_);
        append(mlines_, q.mlines_);
        append(wipeouts_, q.wipeouts_);
    }
    // sectionEnd_ counts from the part's start: a part at 5000 with its end at 320 puts the reader
    // at 5320, where the next Read returns "ENDSEC".
    reader_.JumpTo(parts.back()->Begin + parts.back()->Parser->sectionEnd_, lines);
    return true;
}

void TDxfParser::ReadObjects()
{
    TDxfGroup g;
    while (Read(g)) {
        if (g.Code != 0)
            continue;
        if (Is(g.Text, "ENDSEC"))
            return;
        if (Is(g.Text, "EOF")) {
            Unread(g);
            return;
        }
        CollectRecord(g, record_);
        if (Is(record_.Type, "LAYOUT"))
            ReadLayout(record_);
        else if (Is(record_.Type, "IMAGEDEF"))
            ReadImageDef(record_);
        else if (Is(record_.Type, "MLINESTYLE"))
            ReadMLineStyle(record_);
        else if (Is(record_.Type, "WIPEOUTVARIABLES"))
            wipeoutFrame_ = record_.Int(70, 1) != 0;
    }
}

void TDxfParser::ReadLayout(const TRecord& r)
{
    // The plot settings part also has a group 1 (the page setup name): take the groups of
    // the layout part only.
    TLayoutRecord l;
    bool inLayout = false;
    TFPoint limMin, limMax;
    for (const TDxfGroup& g : r.Groups) {
        // Group 100 marks where each part of the object starts. The 330 before the first marker is
        // the object's owner, while the one in the layout part names the block record.
        if (g.Code == 100) {
            inLayout = g.Text == "AcDbLayout";
            continue;
        }
        if (!inLayout)
            continue;
        switch (g.Code) {
        case 1:
            l.Name = DecodeDxfName(Str(g.Text));
            break;
        case 71:
            l.TabOrder = g.AsInt();
            break;
        case 10:
            limMin.X = g.AsDouble();
            break;
        case 20:
            limMin.Y = g.AsDouble();
            break;
        case 11:
            limMax.X = g.AsDouble();
            break;
        case 21:
            limMax.Y = g.AsDouble();
            break;
        case 330:
            l.BlockRecord = g.AsHandle();
            break;
        default:
            break;
        }
    }
    // Empty or inverted limits are not taken over, and a layout without a name is dropped.
    if (limMin.X < limMax.X && limMin.Y < limMax.Y)
        l.Limits = TCadBox::Of(limMin.X, limMin.Y, limMax.X, limMax.Y);
    if (!l.Name.empty())
        layouts_.push_back(std::move(l));
}

void TDxfParser::ReadImageDef(const TRecord& r)
{
    TsgDXFImageDef& def = db_.AddImageDef();
    def.FileName = Str(r.Text(1));
    def.SizeU = r.Double(10);
    def.SizeV = r.Double(20);
    // Images find their definition by handle in Finish, so one without a handle is stored but not
    // linked.
    if (const TDxfGroup* h = r.Find(5)) {
        def.Handle = h->AsHandle();
        imageDefHandles_[def.Handle] = &def;
    }
}

// Runs once after the sections, because inserts may name blocks that come later and the objects
// section usually follows the entities that use it. Handles that lead nowhere are skipped.
void TDxfParser::Finish()
{
    for (auto& [insert, name] : insertBlocks_)
        insert->Block = db_.FindBlock(name);
    for (auto& [viewport, handles] : viewportLayerHandles_)
        for (uint64_t h : handles) {
            auto it = layerHandles_.find(h);
            if (it != layerHandles_.end())
                viewport->FrozenLayers.push_back(it->second);
        }
    for (auto& [viewport, names] : viewportLayerNames_)
        for (const std::string& n : names)
            if (TsgDXFLayer* l = db_.FindLayer(n))
                viewport->FrozenLayers.push_back(l);
    for (auto& [image, handle] : imageRefs_) {
        auto it = imageDefHandles_.find(handle);
        if (it != imageDefHandles_.end())
            image->ImageDef = it->second;
    }
    // Multilines are built this late because their styles come from the objects section; the same
    // goes for the wipeout frame setting below.
    for (auto& [mline, data] : mlines_)
        BuildMLine(*mline, data);
    for (TsgDXFWipeout* w : wipeouts_)
        w->Frame = wipeoutFrame_;

    // Layouts: each names the block record of its space.
    TsgDXFBlock* activePaper = db_.FindBlock("*Paper_Space");
    for (const TLayoutRecord& l : layouts_) {
        TsgDXFBlock* block = nullptr;
        auto rec = blockRecordNames_.find(l.BlockRecord);
        if (rec != blockRecordNames_.end())
            block = db_.FindBlock(rec->second);
        // The second way to the block is the owner handle from its BLOCK record, for a block
        // record that has no entry or whose name finds no block.
        if (!block) {
            auto owner = blockOwners_.find(l.BlockRecord);
            if (owner != blockOwners_.end())
                block = owner->second;
        }
        if (!block)
            continue;
        // The model layout exists already, so it just receives its name and limits.
        if (block == db_.ModelLayout().Block) {
            db_.ModelLayout().Name = l.Name;
            db_.ModelLayout().Limits = l.Limits;
            continue;
        }
        // Of layouts with the same name the first one is kept.
        if (db_.FindLayout(l.Name))
            continue;
        TsgDXFLayout& layout = db_.AddLayout(l.Name, *block, l.TabOrder);
        layout.Limits = l.Limits;
        layout.BlockRecordHandle = l.BlockRecord;
    }
    // Files without layout objects (R12) still have a paper space when entities use it.
    if (layouts_.empty() && activePaper && !activePaper->Entities.empty())
        db_.AddLayout("Layout1", *activePaper, 1);
    // A $TILEMODE of 0 means the drawing was saved with a paper layout in front, so the layout
    // showing *Paper_Space becomes the default.
    if (tileMode_ == 0 && activePaper)
        for (int i = 1; i < db_.LayoutsCount(); ++i)
            if (db_.Layouts(i).Block == activePaper)
                db_.SetDefaultLayoutIndex(i);
    db_.SortLayouts();
    db_.MarkUsedLayers();
}

// The database is filled as reading goes on, so an exception leaves it partly filled. `data` must
// stay valid until the call returns.
void ReadDxfData(std::string_view data, const std::string& fileName, TsgDXFConverter& db)
{
    auto reader = TDxfGroupReader::Open(data, fileName);
    TDxfParser parser(*reader, db);
    parser.Run();
    db.FileName = fileName;
}

void ReadDxfFile(const std::string& fileName, TsgDXFConverter& db)
{
    // The mapping has to outlive the read, as the reader works on a view of it.
    TMappedFile file(fileName);
    ReadDxfData(file.Data(), fileName, db);
}

} // namespace tarn
