/*
 * Shows a CAD drawing that is handed over as a shared graphic, and gives its owner control of the
 * layers, layouts, display options and view. SetFileNamePaged puts the graphic into the navigator;
 * after that the methods reach the drawing through CADImage(), and most answer a default or do
 * nothing while it is null. Layer changes are written into the image's converter and take effect
 * through UpdateLayout, which FLayerChangeInhibit can hold back until a batch is complete. The
 * entity counts and the iteration matrix are derived state: they have to be refreshed after the
 * layout or the rotation changes.
 */
#include "display/cad/TarnDXFViewer_Base.h"

#include "platform/cad/CadFileLoader.h"
#include "platform/cad/TsgCADImage.h"
#include "platform/core/ScopeExit.h"

#include <cmath>

namespace tarn {

// The time point is allocated here and shared with the image's draw event, so it exists before the
// first drawing begins.
TTarnDXFViewer_Base::TTarnDXFViewer_Base(QWidget* parent)
    : TTarnCustomDXFViewer(parent),
      fDrawStart(std::make_shared<std::chrono::steady_clock::time_point>())
{
}

TTarnDXFViewer_Base::~TTarnDXFViewer_Base() = default;

// ---- Opening ----------------------------------------------------------------------------------

void TTarnDXFViewer_Base::SetFileNamePaged(const std::string& AFileName, int APage,
                                           std::shared_ptr<TGraphic> ACADGraphic)
{
    if (!fDXFImage)
        return;
    // The graphic is compared by pointer, so the same file loaded anew is a different graphic and
    // is shown.
    if (AFileName == fFileName && APage == PageNo() && ACADGraphic == CADGraphic())
        return;
    TTarnCustomNav* nav = fDXFImage->Navigator();
    // The name and page are cleared before anything can end the opening early. After a call
    // without a graphic, the same file and page therefore do not match the check above and can be
    // opened later.
    fFileName.clear();
    SetPageNo(-1);
    SetCADDrawingLoaded(false);
    // Failed until the graphic is in place.
    SetDrawingLoadError(true);
    // The loading state is undone whatever happens.
    const TCursor cursor = ScreenCursor();
    SetScreenCursor(crHourGlass);
    fLoading = true;
    fDXFImage->BeginUpdate();
    // The guard keeps the image pointer it began with, so EndUpdate reaches the object that
    // received BeginUpdate, on an early return as well as on an exception.
    const TScopeExit loading([this, image = fDXFImage, cursor] {
        image->EndUpdate();
        fLoading = false;
        SetScreenCursor(cursor);
    });
    fDXFImage->setGeometry(rect());
    nav->SetGraphic(nullptr);
    nav->VportOpened = false;
    nav->Clear();
    // Both points hold plain pointers to entities of the previous drawing, so they must not
    // outlive the change of graphic.
    fClosestPt = {};
    fLastEntity = {};
    FEntitiesByLayer.clear();
    if (!ACADGraphic)
        return;
    // The parameter is empty after the move, which is why the code below asks the navigator for
    // the graphic.
    nav->SetGraphic(std::move(ACADGraphic));
    fFileName = AFileName;
    fDXFImage->FullFileName = AFileName;
    SetPageNo(APage);
    if (!nav->Graphic())
        return;
    SetCADDrawingLoaded(true);
    SetDrawingLoadError(false);
    TsgCADImage* image = CADImage();
    // For this file type the page is a layout index: page 2 selects Layouts(2). A page outside the
    // range leaves the layout the image already has.
    if (image && DrawingFileType(AFileName) == bsft_CAD2 && APage >= 0 &&
        APage < image->LayoutsCount())
        image->SetCurrentLayout(image->Layouts(APage));
    // Counting follows the choice of layout because the counts are those of the current layout.
    CountEntitiesByLayer();
    LoadMatrix();
    // A graphic that is not a CAD image still counts as loaded without error, but has none of the
    // options below.
    if (!image)
        return;
    // Hatches and colour mode go back to their defaults for each opened graphic, while the line
    // weight follows the viewer's stored setting.
    image->DrawHatches = true;
    image->IsShowLineWeight = fDisplayWeighted;
    image->DrawMode = dmNormal;
    image->UseWinEllipse = true;
    image->BackgroundColor = clWhite;
    image->CustomDraw = false;
    // The event captures the shared time point and not the viewer, so it stays valid when the
    // image outlives this window.
    image->OnBeforeDraw = [start = fDrawStart](TObject*) {
        *start = std::chrono::steady_clock::now();
    };
    image->OnAfterDraw = nullptr;
    nav->InvalidateGraphic();
}

void TTarnDXFViewer_Base::setFileNamePaged(const std::string& newFileName, int newPage)
{
    // The file is read before SetFileNamePaged is entered, so a read error leaves the drawing
    // shown so far untouched.
    SetFileNamePaged(newFileName, newPage, LoadCADImage(newFileName));
}

const std::shared_ptr<TGraphic>& TTarnDXFViewer_Base::CADGraphic() const
{
    // The method returns a reference, so the empty answer needs an object that lives on after the
    // call.
    static const std::shared_ptr<TGraphic> none;
    return fDXFImage ? fDXFImage->Graphic() : none;
}

TsgCADImage* TTarnDXFViewer_Base::CADImage() const
{
    return fDXFImage ? fDXFImage->Image() : nullptr;
}

// ---- Layers -----------------------------------------------------------------------------------

TsgDXFLayer* TTarnDXFViewer_Base::getLayer(int Index)
{
    TsgCADImage* image = CADImage();
    // This range check serves the other methods that take a layer index: they call getLayer and
    // treat null as no such layer.
    if (!image || Index < 0 || Index >= image->Converter().LayersCount())
        return nullptr;
    return &image->Converter().Layers(Index);
}

int TTarnDXFViewer_Base::getLayerIndex(const TsgDXFLayer* ALayer)
{
    TsgCADImage* image = CADImage();
    return image ? image->Converter().LayerIndex(ALayer) : -1;
}

int TTarnDXFViewer_Base::LayerCount()
{
    TsgCADImage* image = CADImage();
    return image ? image->Converter().LayersCount() : 0;
}

std::string TTarnDXFViewer_Base::getLayerName(int Index)
{
    TsgDXFLayer* layer = getLayer(Index);
    return layer ? layer->Name : std::string();
}

bool TTarnDXFViewer_Base::getLayerVisible(int Index)
{
    TsgDXFLayer* layer = getLayer(Index);
    // A missing layer counts as visible here, while getIsFrozen and getHasEntities answer false
    // for it.
    return layer ? layer->Visible : true;
}

void TTarnDXFViewer_Base::setLayerVisible(int Index, bool value)
{
    TsgDXFLayer* layer = getLayer(Index);
    if (!layer || layer->Visible == value)
        return;
    layer->Visible = value;
    // While changes are inhibited the database already holds the new value, but the layout is
    // computed again when SetLayerChangeInhibit releases it.
    if (!FLayerChangeInhibit)
        UpdateLayout();
}

TColor TTarnDXFViewer_Base::getLayerColor(int Index)
{
    TsgDXFLayer* layer = getLayer(Index);
    return layer ? layer->ColorValue() : clWhite;
}

bool TTarnDXFViewer_Base::getHasEntities(int ALayer)
{
    TsgDXFLayer* layer = getLayer(ALayer);
    // The counts date from the last counting and are empty without a drawing, so their size is
    // tested as well. A negative index has already failed in getLayer.
    return layer && ALayer < static_cast<int>(FEntitiesByLayer.size()) && layer->Used &&
           FEntitiesByLayer[static_cast<size_t>(ALayer)] > 0;
}

void TTarnDXFViewer_Base::UpdateLayersVisible(std::string& AVisibility)
{
    const int count = LayerCount();
    // The caller's text itself is lengthened, to one character more than there are layers: with 3
    // layers "10" becomes "1011". The loop does not read the extra character.
    if (static_cast<int>(AVisibility.size()) < count)
        AVisibility.append(static_cast<size_t>(count + 1) - AVisibility.size(), '1');
    // Every layer that really changes updates the layout on its own, so a caller switching many
    // layers should set the inhibit around this call.
    for (int i = 0; i < count; ++i)
        setLayerVisible(i, AVisibility[static_cast<size_t>(i)] == '1');
}

std::string TTarnDXFViewer_Base::CreateFrozenLayerString()
{
    std::string text;
    // With three layers and the second one frozen the text is "010", the form FreezeLayers reads
    // back.
    for (int i = 0, n = LayerCount(); i < n; ++i)
        text += getIsFrozen(i) ? '1' : '0';
    return text;
}

void TTarnDXFViewer_Base::FreezeLayers(const std::string& ALayersFrozen)
{
    const int count = LayerCount();
    // Works on a copy, so the caller's text keeps its length; with 3 layers "01" is read as "010".
    std::string text = ALayersFrozen;
    if (static_cast<int>(text.size()) < count)
        text.append(static_cast<size_t>(count) - text.size(), '0');
    // Comparing first spares the layout computation when the text describes the present state.
    bool differs = false;
    for (int i = 0; i < count && !differs; ++i)
        differs = getIsFrozen(i) != (text[static_cast<size_t>(i)] == '1');
    if (!differs)
        return;
    BeginUpdate();
    // FreezeLayer sets the flag without updating the layout, so the whole batch needs a single
    // UpdateLayout at the end.
    for (int i = 0; i < count; ++i)
        FreezeLayer(i, text[static_cast<size_t>(i)] == '1');
    EndUpdate();
    if (!FLayerChangeInhibit)
        UpdateLayout();
}

void TTarnDXFViewer_Base::FreezeLayer(int ALayer, bool AFreeze)
{
    if (TsgDXFLayer* layer = getLayer(ALayer))
        layer->Frozen = AFreeze;
}

bool TTarnDXFViewer_Base::getIsFrozen(int Index)
{
    TsgDXFLayer* layer = getLayer(Index);
    return layer && layer->Frozen;
}

void TTarnDXFViewer_Base::UpdateLayout()
{
    TsgCADImage* image = CADImage();
    if (!image)
        return;
    // Setting the layout again computes the extents and counts as a change of the image, so
    // every window showing it draws it again.
    image->SetCurrentLayout(image->CurrentLayout());
    fDXFImage->Navigator()->InvalidateGraphic();
}

void TTarnDXFViewer_Base::SetLayerChangeInhibit(bool Value)
{
    // Turning the inhibit off updates the layout, whether or not a layer changed in the meantime;
    // setting the same value again does not. RestoreLayerChangeInhibit sets the flag without this
    // update.
    const bool release = FLayerChangeInhibit && !Value;
    FLayerChangeInhibit = Value;
    if (release)
        UpdateLayout();
}

// ---- Layouts ----------------------------------------------------------------------------------

int TTarnDXFViewer_Base::LayoutCount()
{
    TsgCADImage* image = CADImage();
    return image ? image->LayoutsCount() : 0;
}

int TTarnDXFViewer_Base::DefaultLayoutIndex()
{
    TsgCADImage* image = CADImage();
    return image ? image->Converter().DefaultLayoutIndex() : 0;
}

TsgDXFLayout* TTarnDXFViewer_Base::getLayouts(int Index)
{
    TsgCADImage* image = CADImage();
    if (!image || Index < 0 || Index >= image->LayoutsCount())
        return nullptr;
    // The pointer leads into the image's own layouts, so it must not be deleted or kept after the
    // graphic is replaced.
    return &image->Layouts(Index);
}

TsgDXFLayout* TTarnDXFViewer_Base::CurrentLayout()
{
    TsgCADImage* image = CADImage();
    return image ? &image->CurrentLayout() : nullptr;
}

void TTarnDXFViewer_Base::ChangeLayout(TsgDXFLayout* newLayout)
{
    TsgCADImage* image = CADImage();
    // Layouts are told apart by name, not by address.
    if (!image || !newLayout || newLayout->Name == image->CurrentLayout().Name)
        return;
    fDXFImage->BeginUpdate();
    image->SetCurrentLayout(*newLayout);
    fDXFImage->Navigator()->VportOpened = false;
    fDXFImage->Navigator()->InvalidateGraphic();
    fDXFImage->OpenDrawing();
    fDXFImage->EndUpdate();
    // Nothing is erased here: the old selection belongs to a layout that is no longer shown, so it
    // is just forgotten.
    ResetSelectedEntity(false);
    // The counts belong to the layout shown: without this the layer panel would judge the
    // new layout's layers by the old one's entities.
    CountEntitiesByLayer();
}

// ---- Display ----------------------------------------------------------------------------------

bool TTarnDXFViewer_Base::DisplayColor()
{
    TsgCADImage* image = CADImage();
    return image ? image->DrawMode == dmNormal : true;
}

void TTarnDXFViewer_Base::SetDisplayColor(bool Value)
{
    // Without an image the value is not kept, unlike the line weight, and DisplayColor goes on
    // answering true.
    if (TsgCADImage* image = CADImage()) {
        image->DrawMode = Value ? dmNormal : dmBlack;
        InvalidateControl();
    }
}

bool TTarnDXFViewer_Base::DisplayWeighted()
{
    TsgCADImage* image = CADImage();
    return image ? image->IsShowLineWeight : fDisplayWeighted;
}

void TTarnDXFViewer_Base::SetDisplayWeighted(bool Value)
{
    // Stored even without an image, so that the next SetFileNamePaged applies it to the graphic it
    // opens.
    fDisplayWeighted = Value;
    if (TsgCADImage* image = CADImage()) {
        image->IsShowLineWeight = Value;
        InvalidateControl();
    }
}

bool TTarnDXFViewer_Base::DisplayWhiteBackground() const
{
    return fDXFImage && fDXFImage->Navigator()->Color == clWhite;
}

void TTarnDXFViewer_Base::SetDisplayWhiteBackground(bool Value)
{
    if (!fDXFImage)
        return;
    fDXFImage->BeginUpdate();
    if (TsgCADImage* image = CADImage()) {
        // Background and default colour change together, so that entities in the default colour
        // keep their contrast: black on white or white on black.
        image->BackgroundColor = Value ? clWhite : clBlack;
        image->DefaultColor = Value ? clBlack : clWhite;
    }
    // Set with or without an image, since DisplayWhiteBackground reads this colour and not the
    // image's.
    fDXFImage->Navigator()->Color = Value ? clWhite : clBlack;
    fDXFImage->Invalidate();
    fDXFImage->EndUpdate();
}

bool TTarnDXFViewer_Base::EnableHatches() const
{
    TsgCADImage* image = CADImage();
    return image ? image->DrawHatches : true;
}

void TTarnDXFViewer_Base::SetEnableHatches(bool Value)
{
    TsgCADImage* image = CADImage();
    if (!image || image->DrawHatches == Value)
        return;
    fDXFImage->BeginUpdate();
    image->DrawHatches = Value;
    fDXFImage->Invalidate();
    fDXFImage->EndUpdate();
}

bool TTarnDXFViewer_Base::CustomDraw() const
{
    TsgCADImage* image = CADImage();
    return image && image->CustomDraw;
}

void TTarnDXFViewer_Base::SetCustomDraw(bool Value)
{
    // Sets the flag without asking for a repaint, unlike the other display options.
    if (TsgCADImage* image = CADImage())
        image->CustomDraw = Value;
}

void TTarnDXFViewer_Base::DrawRect(QPainter& theCanvas, const TFRect& SourceRect,
                                   const TRect& DestRect, bool /*Rotated*/)
{
    if (TsgCADImage* image = CADImage())
        image->DrawRect(theCanvas, SourceRect,
                        QRectF(DestRect.Left, DestRect.Top, DestRect.Width(), DestRect.Height()));
}

void TTarnDXFViewer_Base::LoadMatrix()
{
    TFMatrix& m = fCADParams.Matrix;
    // The third row and column are those of the identity, so the matrix turns X and Y and leaves Z
    // alone.
    m.E[0][2] = m.E[1][2] = 0;
    m.E[2][0] = m.E[2][1] = 0;
    m.E[2][2] = 1;
    auto set = [&m](double a, double b, double c, double d) {
        m.E[0][0] = a;
        m.E[0][1] = b;
        m.E[1][0] = c;
        m.E[1][1] = d;
    };
    // Angles are hundredths of a degree, so 9000 is a quarter turn, and 18000 and -18000 are the
    // same half turn. A value not listed, such as 4500, keeps the X and Y part that was set
    // before.
    switch (Rotation()) {
    case 0:
        set(1, 0, 0, 1);
        break;
    case 9000:
        set(0, 1, -1, 0);
        break;
    case 18000:
    case -18000:
        set(-1, 0, 0, -1);
        break;
    case -9000:
        set(0, -1, 1, 0);
        break;
    default:
        break;
    }
}

// ---- Drawing ----------------------------------------------------------------------------------

TFRect TTarnDXFViewer_Base::DrawingRectangle() const
{
    TsgCADImage* image = CADImage();
    return image ? image->Extents() : TFRect{};
}

TTarnRealPoint TTarnDXFViewer_Base::DrawingExtents() const
{
    TsgCADImage* image = CADImage();
    if (!image)
        return {};
    const TFRect e = image->PureExtents();
    return {std::fabs(e.TopLeft.X - e.BottomRight.X), std::fabs(e.BottomRight.Y - e.TopLeft.Y)};
}

TTarnRealPoint TTarnDXFViewer_Base::DrawingOrigin() const
{
    TsgCADImage* image = CADImage();
    if (!image)
        return {};
    const TFRect e = image->PureExtents();
    // With Y up this is the lower left corner: extents of ((0, 500), (1000, 0)) give (0, 0).
    return {e.TopLeft.X, e.BottomRight.Y};
}

TPoint TTarnDXFViewer_Base::ViewerSize() const
{
    if (!fDXFImage)
        return {};
    return {fDXFImage->Navigator()->width(), fDXFImage->Navigator()->height()};
}

std::string TTarnDXFViewer_Base::XRefSearchPaths()
{
    std::string text;
    if (TsgCADImage* image = CADImage())
        for (const std::string& path : image->Converter().XRefSearchPaths)
            text += path + "\n";
    return text;
}

// ---- View -------------------------------------------------------------------------------------

void TTarnDXFViewer_Base::SetRotation(int Value)
{
    // The base stores the rotation first because LoadMatrix reads it back through Rotation().
    TTarnCustomDXFViewer::SetRotation(Value);
    LoadMatrix();
}

void TTarnDXFViewer_Base::ResetDrawing()
{
    // Turns by the opposite of the present angle: a drawing at 9000 is given -9000.
    if (fDXFImage)
        fDXFImage->DoRotation(-Rotation());
    if (OnRotateImage)
        OnRotateImage(0, this);
    LoadMatrix();
    TTarnCustomDXFViewer::ResetDrawing();
}

void TTarnDXFViewer_Base::SetPaintInhibit(bool Value)
{
    if (Value == fPaintInhibit)
        return;
    fPaintInhibit = Value;
    // Setting the inhibit just records it; releasing it calls OnPaint and then asks for a repaint.
    if (Value)
        return;
    if (OnPaint)
        OnPaint(this);
    InvalidateControl();
}

void TTarnDXFViewer_Base::Invalidate()
{
    TTarnCustomDXFViewer::Invalidate();
    if (fDXFImage)
        fDXFImage->Invalidate();
}

void TTarnDXFViewer_Base::InvalidateControl()
{
    // With the last entity forgotten, the next snap draws its selection afresh and does not first
    // try to erase one. The closest point stays, so the selected entity is still known.
    fLastEntity = {};
    TTarnCustomDXFViewer::InvalidateControl();
}

void TTarnDXFViewer_Base::BeginUpdate()
{
    // Every BeginUpdate needs its EndUpdate; both go to the navigator and do nothing without a
    // viewer image.
    if (fDXFImage)
        fDXFImage->Navigator()->BeginUpdate();
}

void TTarnDXFViewer_Base::EndUpdate()
{
    if (fDXFImage)
        fDXFImage->Navigator()->EndUpdate();
}

void TTarnDXFViewer_Base::DoAutoScroll(TTarnScrollMode AScrollMode)
{
    if (!fDXFImage)
        return;
    // One step is a twentieth of the picture: a width of 1000 pans by 50, and a size below 20
    // gives no movement. The mode is a set of bits, so left and up together make two pans.
    // Scrolling left moves the drawing to the right, which brings its left part into view.
    const int sx = ImageWidth() / 20;
    const int sy = ImageHeight() / 20;
    // A mouse pan from (0, 0) to (dx, dy) moves the drawing by (dx, dy).
    if (AScrollMode & ScrollBit(sm_Left))
        DoMousePan(sx, 0, 0, 0);
    if (AScrollMode & ScrollBit(sm_Right))
        DoMousePan(-sx, 0, 0, 0);
    if (AScrollMode & ScrollBit(sm_Up))
        DoMousePan(0, sy, 0, 0);
    if (AScrollMode & ScrollBit(sm_Down))
        DoMousePan(0, -sy, 0, 0);
}

} // namespace tarn
