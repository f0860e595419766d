#pragma once
// Internal to the DXF reader: the pass over a file's groups that fills a database.
// Sections are read in file order; names and handles that may refer forwards (block
// names of inserts, layer handles of viewports, image definitions) are settled at the end.

#include "platform/cad/DxfGroupReader.h"
#include "platform/cad/TsgDXFConverter.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarn {

class TDxfParser {
public:
    TDxfParser(TDxfGroupReader& reader, TsgDXFConverter& db);
    void Run();

private:
    // One record: the groups after a "0" group up to the next one, without the groups of
    // "{...}" application sections; extended data (codes 1000 and up) is kept apart.
    struct TRecord {
        std::string_view Type;
        int64_t Pos = 0;
        std::vector<TDxfGroup> Groups;
        std::vector<TDxfGroup> XData;
        const TDxfGroup* Find(int code) const;
        std::string_view Text(int code, std::string_view def = {}) const;
        double Double(int code, double def = 0) const;
        int Int(int code, int def = 0) const;
        TFPoint Point(int xCode, TFPoint def = {}) const;
    };

    bool Read(TDxfGroup& g);
    void Unread(const TDxfGroup& g);
    // After a "0" group: collects the record of that type.
    void CollectRecord(const TDxfGroup& zero, TRecord& record);
    std::string Str(std::string_view raw) const;

    void ReadHeader();
    void ReadTables();
    void ReadBlocks();
    void ReadEntities();
    // The records of the entities section from the reader's position up to the section's
    // end (or the reader's end), into model space or `paperBlock_`. A part stops on the
    // section's end and notes where it lies (sectionEnd_).
    void ReadEntityRecords(TsgDXFBlock& model);
    // Reads the rest of a large ASCII entities section in parts on worker threads, leaving
    // the reader on its "ENDSEC"; false (nothing read, reader unmoved) where that does not
    // apply or a part cannot be read alike. The parts only read the database.
    bool ReadEntitiesInParts(TsgDXFBlock& model);
    // A parser of one part: reads entities into its own model and paper blocks, looks up
    // layers and line types without adding any (ApplyCommon raises TNotAlike instead).
    // Entities of the paper space go to `paper`; none: the part cannot read them alike.
    TDxfParser(TDxfGroupReader& reader, const TDxfParser& whole, TsgDXFBlock* paper);
    struct TNotAlike {};
    void ReadObjects();
    void SkipSection();
    void Finish();

    void ReadLayer(const TRecord& r);
    void ReadLineType(const TRecord& r);
    // "ByLayer": the entity takes its layer's line type.
    static bool IsByLayer(std::string_view name);
    void ReadVPort(const TRecord& r);
    void ReadLayout(const TRecord& r);
    void ReadImageDef(const TRecord& r);

    // A multi-line is built once the styles (objects at the end of the file) are known.
    struct TMLineVertex {
        TFPoint Point;
        TFPoint Direction;
        TFPoint Miter;
        // Per element: its distance from the vertex along the miter, when the file gives it.
        std::vector<std::optional<double>> Offsets;
    };
    struct TMLineData {
        uint64_t Style = 0;
        std::string StyleName;
        double Scale = 1;
        int Justification = 0;
        int Flags = 0; // 2 closed, 4 and 8 no start and end caps
        std::vector<TMLineVertex> Vertices;
    };
    struct TMLineStyle {
        static constexpr int Fill = 1;
        static constexpr int StartSquare = 16;
        static constexpr int StartRound = 64;
        static constexpr int EndSquare = 256;
        static constexpr int EndRound = 1024;
        struct TElement {
            double Offset = 0;
            int32_t Color = ColorByLayer;
        };
        std::string Name;
        int Flags = 0;
        int32_t FillColor = ColorByLayer;
        std::vector<TElement> Elements;
    };
    void BuildMLine(TsgDXFMLine& e, const TMLineData& d) const;

    // Entities (DxfEntityReader.cpp). `target` receives the entity; paper-space entities of
    // the entities section go to the paper block instead.
    void AddEntity(const TRecord& r, TsgDXFBlock& target);
    void ApplyCommon(const TRecord& r, TsgDXFEntity& e);
    // Ends an open polyline (adding it to its block) or attribute list.
    void EndSequence();
    std::unique_ptr<TsgDXFEntity> MakePoint(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeLine(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeSolid(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeFace(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeCircle(const TRecord& r, bool arc);
    std::unique_ptr<TsgDXFEntity> MakeEllipse(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeLWPolyline(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeSpline(const TRecord& r);
    void FillText(const TRecord& r, TsgDXFText& t);
    std::unique_ptr<TsgDXFEntity> MakeMText(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeHatch(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeInsert(const TRecord& r, bool dimension);
    std::unique_ptr<TsgDXFEntity> MakeLeader(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeViewport(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeImage(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeProxy(const TRecord& r);
    // Kinds of DxfAnnotationReader.cpp; none for other records.
    std::unique_ptr<TsgDXFEntity> MakeAnnotation(const TRecord& r, TsgDXFBlock& target);
    std::unique_ptr<TsgDXFEntity> MakeXLine(const TRecord& r, bool ray);
    std::unique_ptr<TsgDXFEntity> MakeAttDef(const TRecord& r, TsgDXFBlock& target);
    std::unique_ptr<TsgDXFEntity> MakeWipeout(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeTable(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeTolerance(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeMLine(const TRecord& r);
    std::unique_ptr<TsgDXFEntity> MakeMLeader(const TRecord& r);
    // Model space and paper spaces, as opposed to block definitions.
    bool IsLayoutBlock(const TsgDXFBlock& block) const;
    void ReadMLineStyle(const TRecord& r);
    void StartPolyline(const TRecord& r, TsgDXFBlock& target);
    void AddVertex(const TRecord& r);

    TDxfGroupReader& reader_;
    TsgDXFConverter& db_;
    // A parser of one part of the entities section (see the part constructor).
    bool part_ = false;
    TDxfGroup pending_;
    bool hasPending_ = false;
    // Offsets in an ASCII text of the code lines of the group read last and of the pending
    // one; in a part, where its "ENDSEC" group starts (npos: not met).
    size_t groupOffset_ = 0;
    size_t pendingOffset_ = 0;
    size_t sectionEnd_ = std::string_view::npos;
    bool ansi_ = true;
    int tileMode_ = 1;
    TRecord record_;
    TsgDXFBlock* paperBlock_ = nullptr;
    // The layer of the previous entity, looked up again only when the name changes.
    std::string lastLayerRaw_;
    TsgDXFLayer* lastLayer_ = nullptr;
    std::string lastLineTypeRaw_;
    TsgDXFLineType* lastLineType_ = nullptr;

    // An old-style polyline collects its vertices until SEQEND; an insert its attributes.
    std::unique_ptr<TsgDXFPolyline> polyline_;
    TsgDXFBlock* polylineTarget_ = nullptr;
    TFPoint polylineExtrusion_{0, 0, 1};
    std::vector<TFPoint> faceVertices_;
    TsgDXFInsert* attribOwner_ = nullptr;

    std::unordered_map<uint64_t, TsgDXFLayer*> layerHandles_;
    std::unordered_map<uint64_t, std::string> blockRecordNames_;
    std::unordered_map<uint64_t, TsgDXFBlock*> blockOwners_;
    std::unordered_map<uint64_t, TsgDXFImageDef*> imageDefHandles_;
    struct TLayoutRecord {
        std::string Name;
        int TabOrder = 0;
        uint64_t BlockRecord = 0;
        TCadBox Limits;
    };
    std::vector<TLayoutRecord> layouts_;
    std::vector<std::pair<TsgDXFInsert*, std::string>> insertBlocks_;
    std::vector<std::pair<TsgDXFViewport*, std::vector<uint64_t>>> viewportLayerHandles_;
    std::vector<std::pair<TsgDXFViewport*, std::vector<std::string>>> viewportLayerNames_;
    std::vector<std::pair<TsgDXFImageEnt*, uint64_t>> imageRefs_;
    std::vector<std::pair<TsgDXFMLine*, TMLineData>> mlines_;
    std::vector<std::pair<uint64_t, TMLineStyle>> mlineStyles_;
    std::vector<TsgDXFWipeout*> wipeouts_;
    // Whether wipeouts show their outline (the drawing's wipeout variables).
    bool wipeoutFrame_ = true;
    // An entity a record brings along with its own (a multileader's block content), added
    // after it with the same layer and colour.
    std::unique_ptr<TsgDXFEntity> companion_;
};

} // namespace tarn
