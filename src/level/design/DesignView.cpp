/*
 * Lets a designer edit the items under a LevelController with mouse and keys, play the level in
 * place and save it. Update reads the input and passes it to the edit methods, which record a
 * Snapshot of the level as it stood before the change. Undo, Redo, SetField and StopPlaying
 * rebuild the level from its text through Restore; since that destroys the items and makes new
 * ones, the selection is carried over as an index in Items() and old Item pointers must not be
 * used afterwards. Setup has to supply the controller and the file before editing or saving can
 * work.
 */
#include "level/design/DesignView.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "level/Item.h"
#include "level/ItemKinds.h"
#include "level/LevelController.h"
#include "level/LevelData.h"
#include "level/Metadata.h"
#include "level/Pipe.h"
#include "level/WaterDrop.h"
#include "level/design/LevelFolder.h"
#include "level/design/LevelProver.h"
#include "level/props/PinBoard1.h"
#include "level/props/PinShapeBase.h"
#include "level/props/RemoveOnTouch.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/gfx/Draw.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/log/LogCapture.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"

INKFROG_REGISTER_COMPONENT(DesignView)

namespace {

// Level files read "2 -1" and not "1.9999999 -1".
float Hundredths(float v) { return std::round(v * 100.0f) / 100.0f; }
eng::Vec2 Hundredths(eng::Vec2 v) { return {Hundredths(v.x), Hundredths(v.y)}; }
// Finer than Hundredths; AddHint uses it for stroke points, so 1.23456 is stored as 1.235.
float Thousandths(float v) { return std::round(v * 1000.0f) / 1000.0f; }

bool Ctrl() { return eng::Input::GetKey(SDLK_LCTRL) || eng::Input::GetKey(SDLK_RCTRL); }

constexpr float DEGREES_PER_RADIAN = 57.2957795f;

float AngleOf(eng::Vec2 v) { return std::atan2(v.y, v.x) * DEGREES_PER_RADIAN; }

float Repeat360(float degrees)
{
    // fmod keeps the sign of its first argument: -30 stays -30 and becomes 330. A tiny negative
    // angle can still round to exactly 360 in the addition, which is why UpdateHandleDrag checks
    // for that value.
    float r = std::fmod(degrees, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

// Which way a pinned item's body sits from its pin, in units of its "pivot": a board hangs at
// -pivot, a shape at +pivot; 0 for an item without a pin.
float PinSide(const Item& item)
{
    if (dynamic_cast<const PinBoard1*>(&item)) return -1.0f;
    if (dynamic_cast<const PinShapeBase*>(&item)) return 1.0f;
    return 0.0f;
}

// The reason a level reader gave for skipping a record ("... skipped: why"), from its log lines.
std::string SkipReason(const eng::LogCapture& log)
{
    // The first error line decides. The 9 is the length of "skipped: ", so "... skipped: bad
    // value" gives "bad value"; a line without that marker is returned whole, and no error at all
    // gives an empty text.
    for (const eng::LogCapture::Line& line : log.Lines()) {
        if (line.level != eng::Log::Level::Error) continue;
        size_t at = line.message.find("skipped: ");
        return at == std::string::npos ? line.message : line.message.substr(at + 9);
    }
    return {};
}

std::string KindOf(Item& item)
{
    // An item with an empty TypeName goes by the name of its object. SetField and
    // DuplicateSelected use this text to create the item again, so it has to be a kind that the
    // level reader knows.
    const char* kind = item.TypeName();
    return *kind ? std::string(kind) : item.gameObject().name();
}

// Flattens a data record into "a.b" paths of its numbers, texts and flags (arrays, such as the
// hint strokes, are edited otherwise).
void Flatten(const LevelData::OrderedJson& j, const std::string& prefix, std::vector<DesignView::Field>& out)
{
    // A record {"pivot":{"x":1.5}} gives the single field "pivot.x" with value 1.5. Values are
    // kept as JSON text, so a string keeps its quotes, which ApplyTyped relies on to tell texts
    // from flags. Nulls are left out, as arrays are.
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string path = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object()) Flatten(*it, path, out);
        else if (it->is_number() || it->is_string() || it->is_boolean())
            out.push_back({path, it->dump(), it->is_number()});
    }
}

// Follows a path made by Flatten back to its value. The pointer leads into `j`, so it holds only
// as long as `j` lives and is not restructured.
LevelData::OrderedJson* FindPath(LevelData::OrderedJson& j, const std::string& path)
{
    LevelData::OrderedJson* at = &j;
    size_t start = 0;
    while (true) {
        // "pivot.x" is cut into "pivot" and then "x"; when no further dot is found, the key just
        // looked up was the last one.
        size_t dot = path.find('.', start);
        std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // The key must be known to exist before the [] below, which would otherwise add it to the
        // record as a null.
        if (!at->is_object() || !at->contains(key)) return nullptr;
        at = &(*at)[key];
        if (dot == std::string::npos) return at;
        start = dot + 1;
    }
}

} // namespace

std::string DesignView::EmptyLevel()
{
    // The result is one record of three parts joined by '|': kind, transform and data, the same
    // form that SetField puts together for each item.
    Metadata::Data data;
    data.ink = DEFAULT_INK;
    return std::string("Metadata|0 0 0 1 1|") + LevelData::Write(data.ToJson());
}

const std::vector<std::string>& DesignView::PaletteKinds()
{
    // Built on the first call and kept, so the reference stays valid. DrawOverlay and
    // HandlePanelClick both index this list by row, so its order is the order on screen. Metadata
    // is left out because a level holds just one, as DuplicateSelected also enforces.
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> out;
        for (const ItemKind& kind : ItemKinds::All())
            if (kind.inLevelFiles && std::string_view(kind.name) != "Metadata") out.emplace_back(kind.name);
        return out;
    }();
    return kinds;
}

void DesignView::Setup(LevelController* controller, std::filesystem::path file, std::string game, int level)
{
    m_Controller = controller;
    m_File = std::move(file);
    m_Game = std::move(game);
    m_Level = level;
    // Recorded steps hold the text of the level edited before; undoing into them would put that
    // level into this file.
    m_History.Clear();
}

void DesignView::OnEnable()
{
    // A nonzero m_Pass means the pass is registered, so enabling twice adds only one. The callback
    // holds `this`, so OnDisable has to remove the pass before the view goes away.
    if (!m_Pass) m_Pass = eng::Graphics::AddPass(eng::Graphics::OVERLAY - 10, "design panels", [this] { DrawOverlay(); });
}

void DesignView::OnDisable()
{
    if (m_Pass) eng::Graphics::RemovePass(m_Pass);
    m_Pass = 0;
}

std::vector<Item*> DesignView::Items() const
{
    // The order of the controller's children is the order of this list, and Snapshot, Restore and
    // SetField use positions in it to name an item. Children marked destroyed may still be listed
    // and are skipped.
    std::vector<Item*> out;
    LevelController* controller = m_Controller.Get();
    if (!controller) return out;
    for (eng::Transform* child : controller->transform().children()) {
        if (child->gameObject().isDestroyed()) continue;
        if (Item* item = child->gameObject().GetComponent<Item>()) out.push_back(item);
    }
    return out;
}

DesignHistory::State DesignView::Snapshot() const
{
    DesignHistory::State state;
    if (LevelController* controller = m_Controller.Get()) state.level = controller->Serialize();
    std::vector<Item*> items = Items();
    // With nothing selected the search is for null, which Items() never holds, so the index
    // becomes -1.
    auto at = std::find(items.begin(), items.end(), m_Selected.Get());
    state.selected = at == items.end() ? -1 : int(at - items.begin());
    return state;
}

void DesignView::Restore(const DesignHistory::State& state)
{
    LevelController* controller = m_Controller.Get();
    if (!controller) return;
    eng::World& world = eng::World::Get();
    // Destroyed at once rather than later, so that the Items() call below finds only the items
    // read from the text and the saved index points at the right one.
    for (Item* item : Items()) world.DestroyImmediate(&item->gameObject());
    controller->Clear();
    controller->Deserialize(state.level);
    std::vector<Item*> items = Items();
    // The text may yield fewer items than it has records, since a refused record is skipped; an
    // index past the end then selects nothing.
    m_Selected = state.selected >= 0 && state.selected < int(items.size()) ? items[size_t(state.selected)] : nullptr;
    // The new selection may have other fields, so the marker goes back to the first. SetField sets
    // its own index again after calling this.
    m_Field = 0;
}

Item* DesignView::selected() const { return m_Selected.Get(); }

void DesignView::Select(Item* item)
{
    m_Selected = item;
    m_Field = 0;
}

// Has to run before the first change of an edit, because Snapshot reads the live items. It also
// ends any chance of redo, so callers first check that the edit can go ahead.
void DesignView::BeforeEdit() { m_History.Record(Snapshot()); }

void DesignView::Changed(Item* item)
{
    // Null is accepted: Update passes the current selection at the end of a drag, and it may be
    // gone by then.
    if (item) item->OnDataUpdatedInEditor();
}

bool DesignView::Undo()
{
    if (m_Playing) return false;
    // The snapshot is kept for Redo only if there is a step to undo; with an empty history it is
    // dropped and the level is left alone.
    std::optional<DesignHistory::State> back = m_History.Undo(Snapshot());
    if (back) Restore(*back);
    return back.has_value();
}

bool DesignView::Redo()
{
    if (m_Playing) return false;
    std::optional<DesignHistory::State> forward = m_History.Redo(Snapshot());
    if (forward) Restore(*forward);
    return forward.has_value();
}

Item* DesignView::AddItem(const std::string& kind)
{
    LevelController* controller = m_Controller.Get();
    const ItemKind* found = ItemKinds::Find(kind);
    // All checks come before BeforeEdit, so a refused call leaves no step in the history.
    if (!controller || !found || m_Playing) return nullptr;
    eng::Vec2 centre{};
    if (eng::Camera* camera = eng::Camera::main()) centre = Hundredths(camera->transform().position());
    // Recorded before the spawn, since the snapshot must not contain the new item; a failed spawn
    // therefore has to drop the step again.
    BeforeEdit();
    // "{}" keeps the template's values; the record is written out whole on the next save.
    std::string where = std::to_string(centre.x) + " " + std::to_string(centre.y) + " 0 1 1";
    Item* item = controller->SpawnItem(kind, where, found->hasData ? "{}" : "");
    if (!item) {
        m_History.DropLast(); // nothing changed
        m_Status = "Cannot add " + kind;
        return nullptr;
    }
    item->transform().SetPosition(centre);
    Select(item);
    Changed(item);
    m_Status = "Added " + kind;
    return item;
}

// Each call is an undo step of its own. The mouse drag in Update sets the position itself instead,
// so that a whole drag counts as one step.
void DesignView::MoveSelected(eng::Vec2 to)
{
    Item* item = m_Selected.Get();
    if (!item || m_Playing) return;
    BeforeEdit();
    item->transform().SetPosition(Hundredths(to));
    Changed(item);
}

void DesignView::RotateSelected(float degrees)
{
    Item* item = m_Selected.Get();
    if (!item || m_Playing) return;
    BeforeEdit();
    // Keeps the stored angle from 0 up to 360: 350 turned by 15 gives 365 and then 5, while 5
    // turned by -15 gives -10 and then 350.
    float r = std::fmod(item->transform().rotation() + degrees, 360.0f);
    item->transform().SetRotation(Hundredths(r < 0.0f ? r + 360.0f : r));
    Changed(item);
}

void DesignView::ScaleSelected(float factor)
{
    Item* item = m_Selected.Get();
    // Written as !(factor > 0) so that NaN is refused along with zero and negative factors. A
    // positive factor leaves the signs alone, so a mirrored item stays mirrored.
    if (!item || m_Playing || !(factor > 0.0f)) return;
    BeforeEdit();
    eng::Vec2 s = item->transform().localScale();
    item->transform().SetLocalScale(Hundredths(eng::Vec2{s.x * factor, s.y * factor}));
    Changed(item);
}

Item* DesignView::DuplicateSelected()
{
    Item* item = m_Selected.Get();
    LevelController* controller = m_Controller.Get();
    if (!item || !controller || m_Playing) return nullptr;
    if (dynamic_cast<Metadata*>(item)) {
        m_Status = "A level has one Metadata";
        return nullptr;
    }
    BeforeEdit();
    // The copy is made from the item's own texts, the same ones a saved level would hold, so it
    // starts with the same turn, scale and data.
    Item* copy = controller->SpawnItem(KindOf(*item), item->SerializeTransform(), item->Serialize());
    if (!copy) {
        m_History.DropLast();
        return nullptr;
    }
    // Beside the original, so the two are told apart at once.
    copy->transform().SetPosition(Hundredths(item->transform().position() + eng::Vec2{0.5f, -0.5f}));
    Select(copy);
    Changed(copy);
    return copy;
}

void DesignView::DeleteSelected()
{
    Item* item = m_Selected.Get();
    if (!item || m_Playing) return;
    if (dynamic_cast<Metadata*>(item)) {
        m_Status = "The Metadata holds the budget and hints; it stays";
        return;
    }
    BeforeEdit();
    // Let go of the selection before the object is destroyed; `item` still holds the pointer for
    // the call below. With nothing selected the panel then shows the Metadata, through edited().
    m_Selected.Reset();
    eng::World::Get().DestroyImmediate(&item->gameObject());
}

Item* DesignView::edited() const
{
    // The selection comes first; without one the Metadata stands in, so the level's own settings
    // can be edited. Fields and SetField both ask here, which keeps a field index meaning the same
    // item in both.
    if (Item* item = m_Selected.Get()) return item;
    LevelController* controller = m_Controller.Get();
    Metadata* metadata = controller ? controller->metadata() : nullptr;
    return metadata && !metadata->gameObject().isDestroyed() ? metadata : nullptr;
}

std::vector<DesignView::Field> DesignView::Fields() const
{
    std::vector<Field> out;
    Item* item = edited();
    if (!item) return out;
    std::string text = item->Serialize();
    if (text.empty()) return out;
    // With these arguments parse does not throw on bad text but returns a discarded value, which
    // is no object and so gives no fields.
    LevelData::OrderedJson j = LevelData::OrderedJson::parse(text, nullptr, false);
    if (j.is_object()) Flatten(j, "", out);
    return out;
}

bool DesignView::SetField(size_t index, const std::string& value)
{
    Item* item = edited();
    if (!item || m_Playing) return false;
    std::vector<Field> fields = Fields();
    if (index >= fields.size()) return false;
    LevelData::OrderedJson j = LevelData::OrderedJson::parse(item->Serialize(), nullptr, false);
    // What was typed is read as JSON first: 12 is a number, true a flag and "abc" in quotes a
    // text. A bare abc does not parse, and the next step takes it as a text unless the field is a
    // number.
    LevelData::OrderedJson v = LevelData::OrderedJson::parse(value, nullptr, false);
    // A text field takes what was typed as it is.
    if (v.is_discarded() && !fields[index].number) v = value;
    LevelData::OrderedJson* at = FindPath(j, fields[index].path);
    // The type must stay as it was, with one exception: JSON integers, negative integers and
    // fractions count as different types here, so replacing 2 by 2.5 or by -1 is let through as
    // number for number.
    if (!at || v.is_discarded() || v.type() != at->type()) {
        if (!(at && at->is_number() && v.is_number())) {
            // DrawOverlay looks for " takes a" in the status to show it in the colour of a
            // refusal, so the wording here and there must change together.
            m_Status = fields[index].path + " takes " + (fields[index].number ? "a number" : "a text");
            return false;
        }
    }
    *at = v;
    // The level is read again with the new record, so the value goes through the same checks as
    // a level file's; a value the item refuses leaves the level as it was.
    std::vector<Item*> items = Items();
    // Marks which record is to be written from the changed `j`; the others are written from their
    // items as they are.
    size_t self = size_t(std::find(items.begin(), items.end(), item) - items.begin());
    std::string level;
    // Joins the records with '|', and the three parts of each with '|' too, so two items give
    // kind|transform|data|kind|transform|data.
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) level += '|';
        level += KindOf(*items[i]) + "|" + items[i]->SerializeTransform() + "|" +
                 (i == self ? LevelData::Write(j) : items[i]->Serialize());
    }
    // Taken while the old items still exist, but recorded only once the new level has been
    // accepted, so a refused value adds no undo step.
    DesignHistory::State before = Snapshot();
    size_t field = index;
    std::string reason;
    {
        // The capture lives only in this block, so the reason found is one logged while this level
        // was being read.
        eng::LogCapture log;
        // From here on `item` and the pointers in `items` lead to destroyed objects. What is used
        // below is the count, the copied fields and `before`. Passing before.selected keeps the
        // same item selected, or none when the Metadata was edited without a selection.
        Restore({level, before.selected});
        reason = SkipReason(log);
    }
    // A record that the reader refuses is skipped, so a smaller count than before is the sign that
    // the value was not accepted.
    if (Items().size() != items.size()) {
        Restore(before);
        m_Status = fields[index].path + " = " + value + " is refused" + (reason.empty() ? "" : ": " + reason);
        return false;
    }
    m_History.Record(std::move(before));
    // Restore has put the marker back to the first field; this returns it to the one just edited,
    // so the arrow keys can go on changing it.
    m_Field = field;
    m_Status = fields[index].path + " = " + value;
    return true;
}

void DesignView::StartTyping(size_t index)
{
    std::vector<Field> fields = Fields();
    // An index past the end, such as one kept from an item with more fields, starts nothing.
    if (index >= fields.size() || m_Playing) return;
    m_Field = index;
    m_Typing = true;
    // The keyboard's text events carry what is typed (on by default on a desktop; made sure of).
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    // A text is typed without its quotes.
    LevelData::OrderedJson v = LevelData::OrderedJson::parse(fields[index].value, nullptr, false);
    // For a text the value inside the quotes is taken, with escapes resolved; numbers and flags
    // start from their JSON text. ApplyTyped does the reverse.
    m_Typed = v.is_string() ? v.get<std::string>() : fields[index].value;
    m_Status = "Typing " + fields[index].path + ": Enter applies, Esc cancels";
}

bool DesignView::ApplyTyped()
{
    std::vector<Field> fields = Fields();
    // The field being typed may no longer exist; typing then ends without a change.
    if (!m_Typing || m_Field >= fields.size()) {
        m_Typing = false;
        return false;
    }
    // A text is quoted and escaped again before SetField sees it. Without that, typing 12 into a
    // text field would be read as a number and refused. Numbers go in as typed.
    bool text = !fields[m_Field].number && fields[m_Field].value.front() == '"';
    // A refused value stays typed, so it can be put right.
    if (!SetField(m_Field, text ? LevelData::OrderedJson(m_Typed).dump() : m_Typed)) return false;
    m_Typing = false;
    return true;
}

void DesignView::UpdateTyping()
{
    // Escape and Enter are handled before the typed characters are added, and each returns, so
    // nothing else from that frame reaches m_Typed.
    if (eng::Input::GetKeyDown(SDLK_ESCAPE)) {
        m_Typing = false;
        m_Status = "Not changed";
        return;
    }
    if (eng::Input::GetKeyDown(SDLK_RETURN) || eng::Input::GetKeyDown(SDLK_KP_ENTER)) {
        ApplyTyped();
        return;
    }
    if (eng::Input::GetKeyDown(SDLK_BACKSPACE) && !m_Typed.empty()) {
        // Drops the last character, with all the bytes of its UTF-8 form.
        size_t end = m_Typed.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(m_Typed[end]) & 0xC0) == 0x80) --end;
        // With the bytes 61 C3 A9, `end` starts at 2, steps back over the continuation byte A9 to
        // 1, and the erase leaves 61.
        m_Typed.erase(end);
    }
    m_Typed += eng::Input::textTyped();
}

std::optional<eng::Vec2> DesignView::HandlePosition(Handle handle) const
{
    Item* item = m_Selected.Get();
    eng::Camera* camera = eng::Camera::main();
    // The Metadata gets no handles. Drawing and hit testing both take their positions from here,
    // so a handle that is not shown cannot be grabbed either.
    if (!item || !camera || m_Playing || dynamic_cast<Metadata*>(item) || handle == Handle::None) return std::nullopt;
    eng::Vec2 origin = item->transform().position();
    eng::Vec2 at = camera->WorldToScreenPoint(origin);
    if (handle == Handle::Pivot) {
        // An exact comparison is enough, as PinSide returns only -1, 0 or 1.
        if (PinSide(*item) == 0.0f) return std::nullopt;
        return at;
    }
    // Above the item for turning, at its upper right corner for scaling, both turning with it.
    eng::Vec2 local = handle == Handle::Rotate ? eng::Vec2{0.0f, 1.0f} : eng::Vec2{0.7071f, 0.7071f};
    // The direction is found by projecting a point one world unit away and subtracting the item's
    // own screen point. This takes care of how the screen's axes run, and normalizing it puts the
    // handle at the same screen distance at any zoom and any item scale.
    eng::Vec2 toward = camera->WorldToScreenPoint(origin + local.Rotated(item->transform().rotation())) - at;
    return at + toward.Normalized() * HANDLE_DISTANCE;
}

DesignView::Handle DesignView::HandleUnder(eng::Vec2 screen) const
{
    // The first match wins, so where handles overlap, turning goes before scaling and scaling
    // before the pin. The 2 added to the radius makes the handle a little easier to hit than it
    // looks.
    for (Handle handle : {Handle::Rotate, Handle::Scale, Handle::Pivot}) {
        std::optional<eng::Vec2> at = HandlePosition(handle);
        if (at && (*at - screen).Length() <= HANDLE_RADIUS + 2.0f) return handle;
    }
    return Handle::None;
}

void DesignView::StartHandleDrag(Handle handle, eng::Vec2 world)
{
    Item* item = m_Selected.Get();
    if (!item) return;
    m_Handle = handle;
    m_DragRecorded = false;
    // UpdateHandleDrag works from these starting values and not from the last frame's result, so
    // the rounding of one frame does not add up over a long drag.
    m_GrabPoint = world;
    m_GrabRotation = item->transform().rotation();
    m_GrabScale = item->transform().localScale();
    m_GrabPosition = item->transform().position();
}

void DesignView::UpdateHandleDrag(eng::Vec2 world)
{
    Item* item = m_Selected.Get();
    // Until the pointer has moved, nothing is changed; otherwise a mere click with G held could
    // snap the item.
    if (!item || world == m_GrabPoint) return;
    bool snap = eng::Input::GetKey(SDLK_g);
    eng::Transform& t = item->transform();
    // One drag is one undo step, recorded when it first changes something.
    auto record = [&] {
        if (!m_DragRecorded) BeforeEdit();
        m_DragRecorded = true;
    };
    switch (m_Handle) {
    case Handle::Rotate: {
        // The item turns by the angle the pointer has swept around it: from rotation 10, going
        // from 90 to 120 degrees gives 40. Crossing the jump at 180 works too: 10 + (-170) - 170
        // is -330, which Repeat360 turns into 30.
        float r = m_GrabRotation + AngleOf(world - m_GrabPosition) - AngleOf(m_GrabPoint - m_GrabPosition);
        if (snap) r = std::round(r / SNAP_ANGLE) * SNAP_ANGLE;
        r = Hundredths(Repeat360(r));
        // Rounding can lift an angle such as 359.997 to 360, which is the same direction as 0 and
        // is stored as 0.
        if (r >= 360.0f) r = 0.0f;
        // A step is recorded only when the rounded value differs, so small pointer moves that
        // change nothing leave the history alone.
        if (r != t.rotation()) {
            record();
            t.SetRotation(r);
        }
        break;
    }
    case Handle::Scale: {
        float grabbed = (m_GrabPoint - m_GrabPosition).Length();
        // A handle grabbed exactly at the item's origin gives no length to compare with, and the
        // division would fail.
        if (grabbed <= 0.0f) return;
        // Both parts grow together, so the item keeps its shape (and a mirrored one stays mirrored).
        float across = std::fabs(m_GrabScale.x) * (world - m_GrabPosition).Length() / grabbed;
        if (snap) across = std::round(across / SNAP_SCALE) * SNAP_SCALE;
        // `across` is the wanted size of the x scale; dividing by the x scale at the grab gives
        // one factor for both parts. From a scale of 2 and -1, pulling to 1.5 times the grabbed
        // distance gives 3, a factor of 1.5 and a new scale of 3 and -1.5, if the limits allow it.
        float factor = std::clamp(across, MIN_HANDLE_SCALE, Item::MAX_SCALE) / std::fabs(m_GrabScale.x);
        eng::Vec2 s = Hundredths(m_GrabScale * factor);
        // The clamp looks at x only. On an item much flatter than it is wide, y can fall below the
        // minimum first; the scale then stays at the last one that was allowed.
        if (std::fabs(s.x) < Item::MIN_SCALE || std::fabs(s.y) < Item::MIN_SCALE) return;
        if (s != t.localScale()) {
            record();
            t.SetLocalScale(s);
        }
        break;
    }
    case Handle::Pivot: {
        // Adds the pointer's movement to the starting position, so the pin does not jump to the
        // pointer when it was grabbed off centre.
        eng::Vec2 p = world - m_GrabPoint + m_GrabPosition;
        if (snap) p = {std::round(p.x / GRID) * GRID, std::round(p.y / GRID) * GRID};
        p = Hundredths(p);
        if (p != t.position()) {
            record();
            // The position is not set here, because MovePin changes it together with the pivot
            // that makes up for it.
            MovePin(*item, p);
        }
        break;
    }
    case Handle::None: break;
    }
}

void DesignView::MovePin(Item& item, eng::Vec2 to)
{
    // Moves the item's origin and changes its "pivot" by the opposite amount. An item without a
    // pin, or whose data has no "pivot", is left alone.
    float side = PinSide(item);
    LevelData::OrderedJson j = LevelData::OrderedJson::parse(item.Serialize(), nullptr, false);
    LevelData::OrderedJson* pivot = j.is_object() ? FindPath(j, "pivot") : nullptr;
    if (side == 0.0f || !pivot) return;
    eng::Transform& t = item.transform();
    eng::Vec2 old{pivot->value("x", 0.0f), pivot->value("y", 0.0f)};
    eng::Vec2 scale = t.localScale();
    // The body stays where it is: its centre, from the old pin, seen from the new one, in the
    // item's own (turned and scaled) frame.
    eng::Vec2 body = t.position() + eng::Vec2::Scale(old * side, scale).Rotated(t.rotation());
    // Turning back by the item's rotation and then dividing by its scale undoes the line above in
    // reverse order. A board (side -1) at 0 0 with pivot 1 0, unturned and unscaled, has its body
    // at -1 0; with the pin at 0.5 0 that is -1.5 from it, so the new pivot is 1.5 0. As side is 1
    // or -1, multiplying by it also undoes it.
    eng::Vec2 local = (body - to).Rotated(-t.rotation());
    eng::Vec2 next = Hundredths(eng::Vec2{local.x / scale.x, local.y / scale.y} * side);
    // A pivot beyond the size limit is turned down before the item is touched, so both pin and
    // body stay.
    if (std::fabs(next.x) > LevelData::MAX_SIZE || std::fabs(next.y) > LevelData::MAX_SIZE) return;
    *pivot = LevelData::Vec2Value(next);
    try {
        // The item's own reader checks the new record and throws if it will not have it; the
        // message then goes to the status line.
        item.Deserialize(LevelData::Write(j));
    } catch (const std::exception& e) {
        m_Status = std::string("The pin cannot go there: ") + e.what();
        return;
    }
    // Only after the pivot has been accepted. Moving the origin without the new pivot would take
    // the body along with it.
    t.SetPosition(to);
    Changed(&item);
}

void DesignView::ZoomAt(eng::Vec2 screen, float factor)
{
    eng::Camera* camera = eng::Camera::main();
    if (!camera || !(factor > 0.0f)) return;
    eng::Vec2 before = camera->ScreenToWorldPoint(screen);
    // The size is divided, so a factor above 1 zooms in. At either limit the size stays put, and
    // so does the view.
    camera->SetOrthographicSize(std::clamp(camera->orthographicSize() / factor, MIN_VIEW_SIZE, MAX_VIEW_SIZE));
    eng::Vec2 after = camera->ScreenToWorldPoint(screen);
    // Shifts the camera so that the world point under the pointer stays there: if the pointer was
    // over 4 2 and is over 3 1.5 after zooming, the camera moves by 1 0.5.
    camera->transform().SetPosition(camera->transform().position() + before - after);
}

void DesignView::ResetView()
{
    eng::Camera* camera = eng::Camera::main();
    if (!camera || !m_HomeView) return;
    camera->transform().SetPosition(m_HomeView->xy());
    camera->SetOrthographicSize(m_HomeView->z);
}

void DesignView::UpdateView(eng::Vec2 screen)
{
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    // Kept on the first call with a camera, before zooming or panning can change it: x and y hold
    // the position, z the size. ResetView does nothing until then.
    if (!m_HomeView) m_HomeView = eng::Vec3(camera->transform().position(), camera->orthographicSize());
    // Using a power makes two notches at once equal to two single ones, and a notch back cancels a
    // notch forward.
    if (float wheel = eng::Input::mouseWheelDelta(); wheel != 0.0f) ZoomAt(screen, std::pow(ZOOM_STEP, wheel));
    bool panning = eng::Input::middleButtonHeld() || (eng::Input::GetKey(SDLK_SPACE) && eng::Input::GetMouseButton(0));
    if (panning && m_PanFrom) {
        // Both screen points go through the camera as it is now, so their difference is the
        // pointer's movement at the current zoom. It is subtracted so that the level follows the
        // pointer.
        eng::Vec2 moved = camera->ScreenToWorldPoint(screen) - camera->ScreenToWorldPoint(*m_PanFrom);
        camera->transform().SetPosition(camera->transform().position() - moved);
    }
    // Forgotten as soon as panning ends; otherwise the next pan would start with a jump from where
    // the last one stopped.
    m_PanFrom = panning ? std::optional<eng::Vec2>(screen) : std::nullopt;
    // While a value is being typed, 0 is a digit and must not move the view.
    if (!m_Typing && eng::Input::GetKeyDown(SDLK_0)) ResetView();
}

void DesignView::AddHint(const std::vector<eng::Vec2>& worldPoints)
{
    LevelController* controller = m_Controller.Get();
    Metadata* metadata = controller ? controller->metadata() : nullptr;
    // A click without a drag is a tap when it lands on a piece the player removes.
    const bool tap = worldPoints.size() == 1 && RemoveOnTouch::IsUnder(worldPoints.front());
    // A stroke needs two points. A single point is kept only as a tap; any other click is ignored
    // without a message.
    if (!metadata || (worldPoints.size() < 2 && !tap) || m_Playing) {
        if (!metadata) m_Status = "The level has no Metadata for the hint";
        return;
    }
    BeforeEdit();
    Metadata::Hint hint;
    // The start is rounded first and the points are taken relative to that rounded start, so the
    // stored parts fit together. A stroke from 2 1 to 2.5 1.25 gets position 2 1 and points 0 0
    // and 0.5 0.25.
    eng::Vec2 origin{Thousandths(worldPoints.front().x), Thousandths(worldPoints.front().y)};
    hint.position = eng::Vec3(origin.x, origin.y, 0.0f);
    for (eng::Vec2 p : worldPoints) hint.points.push_back({Thousandths(p.x - origin.x), Thousandths(p.y - origin.y)});
    metadata->data.hints.push_back(std::move(hint));
    m_Status = (tap ? "Hint tap " : "Hint stroke ") + std::to_string(metadata->data.hints.size()) + (tap ? " placed" : " drawn");
}

void DesignView::RemoveLastHint()
{
    LevelController* controller = m_Controller.Get();
    Metadata* metadata = controller ? controller->metadata() : nullptr;
    if (!metadata || metadata->data.hints.empty() || m_Playing) return;
    BeforeEdit();
    metadata->data.hints.pop_back();
}

Item* DesignView::ItemAt(eng::Vec2 world) const
{
    LevelController* controller = m_Controller.Get();
    if (!controller) return nullptr;
    std::vector<Item*> under;
    // Items may have been moved since physics last looked, so the shapes are brought up to date
    // before asking what lies under the point.
    eng::Physics2D::SyncTransforms();
    eng::Collider2D* hits[16];
    int n = eng::Physics2D::OverlapPointAll(world, eng::ContactFilter2D::NoFilter(), hits, 16);
    for (int i = 0; i < n; ++i) {
        // The shape that was hit can belong to a child object, so the item is looked for upward.
        // Anything not under the level's controller is passed over.
        Item* item = hits[i]->gameObject().GetComponentInParent<Item>();
        if (item && item->transform().IsChildOf(&controller->transform())) under.push_back(item);
    }
    // Items without a shape of their own (a spout) are picked near their origin. The Metadata is
    // not: it sits at the middle of the view, where new items land, and its fields show when
    // nothing is selected.
    Item* nearest = nullptr;
    // The reach, in world units, for picking an item by its origin; of several the closest is
    // taken.
    float best = 0.3f;
    for (Item* item : Items()) {
        float d = (item->transform().position() - world).Length();
        if (d < best && !dynamic_cast<Metadata*>(item)) {
            best = d;
            nearest = item;
        }
    }
    // Added last, so an item whose shape was really hit goes before one that is merely near.
    if (nearest) under.push_back(nearest);
    // Of items on top of each other the selection stays chosen, so the one just added can be dragged.
    if (std::find(under.begin(), under.end(), m_Selected.Get()) != under.end()) return m_Selected.Get();
    return under.empty() ? nullptr : under.front();
}

bool DesignView::HandlePanelClick(eng::Vec2 screen)
{
    eng::Vec2 size{float(eng::Graphics::outputSize().width), float(eng::Graphics::outputSize().height)};
    if (m_PaletteShown && screen.x < PANEL_WIDTH) {
        const std::vector<std::string>& kinds = PaletteKinds();
        // The title takes the first row: a click 2.5 row heights down gives int(1.5), row 1, the
        // second kind. The check of screen.y below is needed because int() cuts toward zero, so a
        // click on the title would otherwise count as row 0.
        int row = int((screen.y - ROW_HEIGHT) / ROW_HEIGHT);
        if (screen.y >= ROW_HEIGHT && row >= 0 && row < int(kinds.size())) AddItem(kinds[size_t(row)]);
        // True means that the panel took the click and Update must not pass it on to the items.
        // The height is the one DrawOverlay fills, so clicks below the panel's end reach the
        // level.
        return screen.y < ROW_HEIGHT * float(kinds.size() + 1) + 4.0f;
    }
    std::vector<Field> fields = Fields();
    if (screen.x > size.x - PANEL_WIDTH && edited()) {
        // Two rows are taken by the item's kind and its position, so the fields start at the
        // third.
        int row = int((screen.y - 2.0f * ROW_HEIGHT) / ROW_HEIGHT);
        if (screen.y >= 2.0f * ROW_HEIGHT && row >= 0 && row < int(fields.size())) {
            // A flag flips at a click; anything else is typed.
            const Field& field = fields[size_t(row)];
            // `field` refers to the local list, so it stays valid while SetField rebuilds the
            // level below.
            m_Field = size_t(row);
            if (field.value == "true" || field.value == "false") SetField(m_Field, field.value == "true" ? "false" : "true");
            else StartTyping(m_Field);
        }
        return screen.y < ROW_HEIGHT * float(fields.size() + 2) + 4.0f;
    }
    return false;
}

void DesignView::UpdateHintStroke(eng::Vec2 world)
{
    if (eng::Input::GetMouseButtonDown(0)) m_Stroke = {world};
    else if (eng::Input::GetMouseButton(0) && !m_Stroke.empty()) {
        // Points closer than the spacing are left out, which keeps a slow stroke from piling up
        // points.
        if ((world - m_Stroke.back()).Length() >= HINT_POINT_SPACING) m_Stroke.push_back(world);
    }
    if (eng::Input::GetMouseButtonUp(0) && !m_Stroke.empty()) {
        // The release point is added even if it is closer than the spacing, so the stroke ends
        // where the button was let go. A click in one spot stays a single point, which AddHint may
        // take as a tap.
        if ((world - m_Stroke.back()).Length() > 0.01f) m_Stroke.push_back(world);
        AddHint(m_Stroke);
        m_Stroke.clear();
    }
}

void DesignView::UpdateFieldKeys()
{
    std::vector<Field> fields = Fields();
    if (fields.empty()) return;
    if (eng::Input::GetKeyDown(SDLK_DOWN)) m_Field = (m_Field + 1) % fields.size();
    // Adding the size before subtracting 1 makes the first field wrap to the last; m_Field is
    // unsigned and must not go below zero.
    if (eng::Input::GetKeyDown(SDLK_UP)) m_Field = (m_Field + fields.size() - 1) % fields.size();
    // The marker may come from an item with more fields. The list is not empty here, so the
    // subtraction is sound.
    m_Field = std::min(m_Field, fields.size() - 1);
    const Field& field = fields[m_Field];
    bool flag = field.value == "true" || field.value == "false";
    if (!flag && (eng::Input::GetKeyDown(SDLK_RETURN) || eng::Input::GetKeyDown(SDLK_KP_ENTER))) {
        StartTyping(m_Field);
        return;
    }
    int step = eng::Input::GetKeyDown(SDLK_RIGHT) ? 1 : eng::Input::GetKeyDown(SDLK_LEFT) ? -1 : 0;
    if (step && flag) SetField(m_Field, field.value == "true" ? "false" : "true");
    if (step && field.number) {
        double v = std::stod(field.value);
        // Integers are written without a point or exponent and step by 1; other numbers step by
        // 0.1, rounded to thousandths to drop the error of binary fractions.
        bool whole = field.value.find_first_of(".eE") == std::string::npos;
        double next = whole ? v + step : std::round((v + 0.1 * step) * 1000.0) / 1000.0;
        char text[32];
        std::snprintf(text, sizeof text, whole ? "%.0f" : "%.3g", next);
        std::string typed = text;
        // 0.9 plus 0.1 is printed as "1"; making it "1.0" keeps the value a fraction, so the next
        // press steps by 0.1 again and not by 1.
        if (!whole && typed.find_first_of(".eE") == std::string::npos) typed += ".0";
        SetField(m_Field, typed);
    }
}

void DesignView::Update()
{
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    eng::Vec2 screen = eng::Input::mousePosition();
    // The view goes first, so the world point below is worked out with the camera as it now
    // stands. It comes before the returns for typing and playing, so zoom and pan work then too.
    UpdateView(screen);
    eng::Vec2 world = camera->ScreenToWorldPoint(screen);
    // While a value is typed the keys are its letters; a click elsewhere drops it.
    if (m_Typing && !eng::Input::GetMouseButtonDown(0)) {
        UpdateTyping();
        return;
    }
    m_Typing = false;
    if (eng::Input::GetKeyDown(SDLK_p)) {
        if (m_Playing) StopPlaying();
        else Play();
        return;
    }
    // A level in play is only watched; S saves the layout once play stops.
    if (m_Playing) {
        if (eng::Input::GetKeyDown(SDLK_s)) m_Status = "Playing: press P to go back to editing, then save";
        return;
    }
    if (Ctrl() && eng::Input::GetKeyDown(SDLK_z)) Undo();
    if (Ctrl() && eng::Input::GetKeyDown(SDLK_y)) Redo();
    if (Ctrl() && eng::Input::GetKeyDown(SDLK_d)) DuplicateSelected();
    if (eng::Input::GetKeyDown(SDLK_TAB)) m_PaletteShown = !m_PaletteShown;
    if (eng::Input::GetKeyDown(SDLK_h)) {
        SetHintMode(!m_HintMode);
        m_Status = m_HintMode ? "Hint mode: draw the solution strokes" : "Edit mode";
    }
    // Space held makes the pointer pan the view instead.
    bool pointer = !eng::Input::GetKey(SDLK_SPACE);
    if (m_HintMode) {
        if (eng::Input::GetKeyDown(SDLK_BACKSPACE)) RemoveLastHint();
        if (pointer) UpdateHintStroke(world);
    } else {
        // A panel takes the click first, then a handle of the selected item, then whatever item is
        // under the pointer. Handles go before items because they can lie on top of a neighbour.
        if (pointer && eng::Input::GetMouseButtonDown(0) && !HandlePanelClick(screen)) {
            if (Handle handle = HandleUnder(screen); handle != Handle::None) {
                StartHandleDrag(handle, world);
            } else {
                // Clicking an empty spot selects nothing, which brings up the Metadata's fields.
                Select(ItemAt(world));
                m_Dragging = m_Selected.Get() != nullptr;
                m_DragRecorded = false;
                m_GrabPoint = world;
                // Keeping the distance from pointer to origin lets the item be dragged by any spot
                // without jumping to the pointer.
                if (Item* item = m_Selected.Get()) m_GrabOffset = item->transform().position() - world;
            }
        }
        // Space pressed in the middle of a drag pans; the item waits where it is.
        if (pointer && m_Handle != Handle::None && eng::Input::GetMouseButton(0)) UpdateHandleDrag(world);
        if (Item* item = m_Selected.Get(); pointer && item && m_Dragging && eng::Input::GetMouseButton(0)) {
            // A click that does not move the pointer leaves the item where it is, off the grid or not.
            eng::Vec2 p = world == m_GrabPoint ? item->transform().position() : world + m_GrabOffset;
            if (eng::Input::GetKey(SDLK_g)) p = {std::round(p.x / GRID) * GRID, std::round(p.y / GRID) * GRID};
            if (world != m_GrabPoint) p = Hundredths(p);
            // Nothing is recorded until the position really differs, so selecting an item by a
            // click adds no undo step.
            if (p != item->transform().position()) {
                // One drag is one undo step.
                if (!m_DragRecorded) BeforeEdit();
                m_DragRecorded = true;
                item->transform().SetPosition(p);
            }
        }
        if (eng::Input::GetMouseButtonUp(0)) {
            // The item is told once, when the button is let go and only if the drag changed
            // something.
            if ((m_Dragging || m_Handle != Handle::None) && m_DragRecorded) Changed(m_Selected.Get());
            m_Dragging = false;
            m_Handle = Handle::None;
        }
        // With Ctrl held, letters belong to the shortcuts above and must not turn or scale the
        // item as well.
        if (!Ctrl()) {
            if (eng::Input::GetKeyDown(SDLK_q)) RotateSelected(ROTATE_STEP);
            if (eng::Input::GetKeyDown(SDLK_e)) RotateSelected(-ROTATE_STEP);
            if (eng::Input::GetKeyDown(SDLK_LEFTBRACKET)) ScaleSelected(1.0f / SCALE_STEP);
            if (eng::Input::GetKeyDown(SDLK_RIGHTBRACKET)) ScaleSelected(SCALE_STEP);
        }
        if (eng::Input::GetKeyDown(SDLK_DELETE)) DeleteSelected();
        UpdateFieldKeys();
    }
    if (!Ctrl() && eng::Input::GetKeyDown(SDLK_s)) Save();
}

void DesignView::Play()
{
    LevelController* controller = m_Controller.Get();
    if (!controller || m_Playing) return;
    // Taken before the simulation starts, since a run moves and removes things; StopPlaying
    // rebuilds the level from this text.
    m_BeforePlay = Snapshot().level;
    m_Playing = true;
    // Update returns early while playing and does not see the button being let go, so an open drag
    // would still be going on after the return to editing.
    m_Dragging = false;
    m_Handle = Handle::None;
    m_Typing = false;
    // StopPlaying sets this and the physics setting below the other way round, so a change to one
    // place needs the same in the other.
    eng::Time::timeScale = 1.0f;
    eng::Physics2D::autoSyncTransforms = false;
    controller->StartSimulation();
    for (Pipe* pipe : controller->gameObject().GetComponentsInChildren<Pipe>()) pipe->Open();
    m_Status = "Playing: P goes back to editing";
}

void DesignView::StopPlaying()
{
    if (!m_Playing) return;
    m_Playing = false;
    eng::Time::timeScale = 0.0f;
    eng::Physics2D::autoSyncTransforms = true;
    eng::World& world = eng::World::Get();
    // Restore destroys only the items directly under the controller, so the water drops of the run
    // are removed here.
    for (WaterDrop* drop : world.FindObjectsOfType<WaterDrop>(true)) world.DestroyImmediate(&drop->gameObject());
    // Only the selection index of this snapshot is used; its text shows the level after the run
    // and is replaced by the one kept in Play. The history is not touched, so earlier edits can
    // still be undone.
    DesignHistory::State state = Snapshot();
    state.level = m_BeforePlay;
    Restore(state);
    m_Status = "Back to editing";
}

std::string DesignView::Refusal(const std::string& text) const
{
    eng::Log::Warning("design: not saved: ", text);
    // The leading "Not saved" is also what DrawOverlay looks for to colour the message as a
    // refusal.
    return "Not saved: " + text;
}

bool DesignView::Save()
{
    LevelController* controller = m_Controller.Get();
    if (!controller || m_File.empty()) return false;
    if (m_Playing) {
        m_Status = Refusal("the level is playing");
        return false;
    }
    // The same text is proved and later written, so the file holds exactly the level that the
    // player won.
    std::string text = controller->Serialize();
    Metadata* metadata = controller->metadata();
    if (!metadata || metadata->gameObject().isDestroyed()) {
        m_Status = Refusal("the level has no Metadata");
        return false;
    }
    if (metadata->data.hints.empty()) {
        m_Status = Refusal("no hint stroke (press H and draw the solution)");
        return false;
    }
    // Worked out before the proof and before any writing, so an error here stops the save with
    // nothing changed on disk.
    LevelFolder::Result counted = LevelFolder::CountAfterSaving(m_File, m_Level);
    if (!counted.ok()) {
        m_Status = Refusal(counted.error);
        return false;
    }
    LevelProver* prover = LevelProver::Current();
    if (!prover) {
        m_Status = Refusal("no automatic player to prove the level");
        return false;
    }
    LevelProof proof = prover->Prove(m_Game, m_Level, text);
    if (!proof.won) {
        m_Status = Refusal("the hint does not win the level" + (proof.reason.empty() ? "" : " (" + proof.reason + ")"));
        return false;
    }
    if (proof.stars < 3) {
        m_Status = Refusal("the hint wins with " + std::to_string(proof.stars) + " star" + (proof.stars == 1 ? "" : "s") +
                           "; it needs three (raise the ink budget)");
        return false;
    }
    std::error_code ec;
    // The error code keeps this from throwing; whether the file could be written is told by
    // Replace below.
    std::filesystem::create_directories(m_File.parent_path(), ec);
    if (LevelFolder::Result written = LevelFolder::Replace(m_File, text); !written.ok()) {
        m_Status = "Not saved: " + written.error;
        return false;
    }
    eng::Log::Info("design: level saved to ", m_File.string());
    m_Status = "Saved " + m_File.filename().string();
    // No count, or a count of 0, means that the count file is left as it is.
    if (int count = counted.count.value_or(0)) {
        // After the level: a count raised first would name a level that may never be written.
        if (LevelFolder::Result written = LevelFolder::Replace(LevelFolder::CountFile(m_File), std::to_string(count) + "\n");
            !written.ok()) {
            m_Status += ", but the level count stays: " + written.error;
            // Returns false although the level itself is already written; the status tells both.
            return false;
        }
        eng::Log::Info("design: ", m_Game, " now has ", count, " levels");
        m_Status += "; the game now has " + std::to_string(count) + " levels";
    }
    return true;
}

void DesignView::DrawOverlay()
{
    eng::Canvas2D* canvas = eng::Graphics::canvas();
    eng::Camera* camera = eng::Camera::main();
    if (!canvas || !camera) return;
    float width = float(eng::Graphics::outputSize().width);
    float height = float(eng::Graphics::outputSize().height);
    // See-through, so what lies under a panel still shows.
    const eng::Color panel = eng::Color(0.1f, 0.12f, 0.16f, 0.7f);
    const eng::Color accent = eng::Color::FromHex(0xF2B035);
    eng::TextStyle style;
    style.size = 13;
    style.richText = false;
    style.outline = 0;

    // The hints, as the player would see them bought.
    if (LevelController* controller = m_Controller.Get(); controller && controller->metadata()) {
        // Stroke points are relative to the hint's position, so they are turned by its rotation
        // and then moved there, the reverse of what AddHint does for an unturned hint.
        for (const Metadata::Hint& hint : controller->metadata()->data.hints) {
            std::vector<eng::Vec2> points;
            for (eng::Vec2 p : hint.points)
                points.push_back(camera->WorldToScreenPoint(hint.position.xy() + p.Rotated(hint.rotation)));
            canvas->DrawPolyline(points, 5.0f, eng::Color(0.2f, 0.5f, 1.0f, 0.8f), eng::Color(0.2f, 0.5f, 1.0f, 0.8f));
        }
    }
    if (m_Stroke.size() >= 2) {
        std::vector<eng::Vec2> points;
        for (eng::Vec2 p : m_Stroke) points.push_back(camera->WorldToScreenPoint(p));
        canvas->DrawPolyline(points, 5.0f, accent, accent);
    }
    // The level's marks are drawn before the panels, so the panels lie over them.
    DrawPlayField(*canvas, *camera);
    if (Item* item = m_Selected.Get()) {
        eng::Vec2 at = camera->WorldToScreenPoint(item->transform().position());
        canvas->StrokeRoundedRect(eng::Rect(at.x - 14.0f, at.y - 14.0f, 28.0f, 28.0f), 6.0f, 3.0f, accent);
        DrawHandles(*canvas, *camera, accent);
    }
    if (m_Playing) {
        canvas->FillRect(eng::Rect(0, 0, width, ROW_HEIGHT * 1.5f), panel);
        canvas->DrawText("PLAY-TEST - P goes back to editing", eng::Vec2{8.0f, 6.0f}, style);
        // While playing only the banner is shown; palette, fields and key help are for editing.
        return;
    }

    // The palette.
    const std::vector<std::string>& kinds = PaletteKinds();
    if (m_PaletteShown) {
        // HandlePanelClick uses the same row height, title row and extra 4, as does the fields
        // panel with its two header rows. Change the drawing and the hit test together.
        canvas->FillRect(eng::Rect(0, 0, PANEL_WIDTH, ROW_HEIGHT * float(kinds.size() + 1) + 4.0f), panel);
        style.color = accent;
        canvas->DrawText("ADD (Tab hides)", eng::Vec2{6.0f, 2.0f}, style);
        style.color = eng::Color::White();
        style.bestFit = true;
        for (size_t i = 0; i < kinds.size(); ++i)
            canvas->DrawText(kinds[i], eng::Rect(8.0f, ROW_HEIGHT * float(i + 1) + 2.0f, PANEL_WIDTH - 10.0f, ROW_HEIGHT), style);
        style.bestFit = false;
    }

    // The fields of the selection, or of the level itself.
    if (Item* item = edited()) {
        std::vector<Field> fields = Fields();
        float x = width - PANEL_WIDTH;
        canvas->FillRect(eng::Rect(x, 0, PANEL_WIDTH, ROW_HEIGHT * float(fields.size() + 2) + 4.0f), panel);
        style.color = accent;
        canvas->DrawText(KindOf(*item), eng::Vec2{x + 6.0f, 3.0f}, style);
        style.color = eng::Color(0.8f, 0.85f, 0.9f);
        eng::Vec2 p = item->transform().position();
        char where[64];
        std::snprintf(where, sizeof where, "%.2f %.2f  %.0f deg", double(p.x), double(p.y), double(item->transform().rotation()));
        canvas->DrawText(where, eng::Vec2{x + 6.0f, ROW_HEIGHT + 3.0f}, style);
        for (size_t i = 0; i < fields.size(); ++i) {
            float y = ROW_HEIGHT * float(i + 2);
            if (i == m_Field) canvas->FillRect(eng::Rect(x, y, PANEL_WIDTH, ROW_HEIGHT), eng::Color(0.95f, 0.69f, 0.2f, 0.35f));
            style.color = eng::Color::White();
            // The field being typed shows m_Typed with "_" as its cursor, as the item keeps its
            // old value until Enter.
            bool typingHere = m_Typing && i == m_Field;
            if (typingHere) canvas->StrokeRoundedRect(eng::Rect(x + 1.0f, y, PANEL_WIDTH - 2.0f, ROW_HEIGHT), 3.0f, 1.5f, accent);
            canvas->DrawText(fields[i].path + " " + (typingHere ? m_Typed + "_" : fields[i].value), eng::Vec2{x + 6.0f, y + 3.0f}, style);
        }
    }

    // Mode, keys and what happened last.
    float bar = ROW_HEIGHT * 4.0f;
    canvas->FillRect(eng::Rect(0, height - bar, width, bar), panel);
    style.color = m_HintMode ? accent : eng::Color::White();
    if (m_HintMode) {
        canvas->DrawText("HINT MODE: draw a solution stroke. Backspace drops the last. H ends.", eng::Vec2{8.0f, height - bar + 3.0f}, style);
    } else {
        canvas->DrawText("Drag: move (hold G: snap)  Q/E: rotate  [ ]: scale  Del: delete", eng::Vec2{8.0f, height - bar + 3.0f}, style);
        canvas->DrawText("Handles: turn / scale / pin  Ctrl+D: copy  Ctrl+Z/Y: undo/redo", eng::Vec2{8.0f, height - bar + ROW_HEIGHT + 3.0f}, style);
    }
    // A reason too long for the last line takes the line above it too.
    eng::TextStyle statusStyle = style;
    statusStyle.bold = true;
    // The kind of message is told from its wording, which comes from Refusal, Save and SetField; a
    // reworded refusal would appear as an ordinary status.
    bool refused = m_Status.rfind("Not saved", 0) == 0 || m_Status.find(" is refused") != std::string::npos ||
                   m_Status.find(" takes a") != std::string::npos;
    statusStyle.color = refused ? eng::Color::FromHex(0xFF6B5B) : accent;
    std::string first = m_Status, second;
    // Moves words one by one from the end of the first line to the front of the second until the
    // first fits: "a b c" becomes "a b" and "c", then "a" and "b c".
    while (canvas->MeasureText(first, statusStyle).x > width - 16.0f) {
        size_t space = first.rfind(' ');
        // A single word that is too wide cannot be split, so the loop has to stop here.
        if (space == std::string::npos || space == 0) break;
        second = first.substr(space + 1) + (second.empty() ? "" : " " + second);
        first.erase(space);
    }
    // The third line of key help is shown only while the status fits on one line; a longer one
    // takes its place.
    if (second.empty()) {
        canvas->DrawText("Click a field to type  Wheel: zoom  Space/middle drag: pan  0: view  H P S", eng::Vec2{8.0f, height - bar + 2.0f * ROW_HEIGHT + 3.0f}, style);
        canvas->DrawText(first, eng::Rect(8.0f, height - ROW_HEIGHT - 2.0f, width - 16.0f, ROW_HEIGHT), statusStyle);
    } else {
        canvas->DrawText(first, eng::Rect(8.0f, height - 2.0f * ROW_HEIGHT - 2.0f, width - 16.0f, ROW_HEIGHT), statusStyle);
        statusStyle.bestFit = true;
        canvas->DrawText(second, eng::Rect(8.0f, height - ROW_HEIGHT - 2.0f, width - 16.0f, ROW_HEIGHT), statusStyle);
    }
}

void DesignView::DrawHandles(eng::Canvas2D& canvas, const eng::Camera& camera, eng::Color accent) const
{
    Item* item = m_Selected.Get();
    std::optional<eng::Vec2> rotate = HandlePosition(Handle::Rotate);
    // No turning handle means no handles at all: HandlePosition gives none while playing or for
    // the Metadata.
    if (!item || !rotate) return;
    const eng::Color dark = eng::Color(0.1f, 0.12f, 0.16f, 0.9f);
    eng::Vec2 at = camera.WorldToScreenPoint(item->transform().position());
    auto active = [&](Handle h) { return m_Handle == h ? eng::Color::White() : accent; };
    // Turning: a stalk up to a ring.
    std::vector<eng::Vec2> stalk{at, *rotate};
    canvas.DrawPolyline(stalk, 2.0f, accent, accent);
    canvas.FillCircle(*rotate, HANDLE_RADIUS + 1.5f, dark);
    canvas.FillCircle(*rotate, HANDLE_RADIUS, active(Handle::Rotate));
    // The small dark disc on top of the coloured one leaves a ring, and the larger one beneath
    // gives it a dark rim.
    canvas.FillCircle(*rotate, HANDLE_RADIUS - 3.5f, dark);
    // Scaling: a square at the corner.
    if (std::optional<eng::Vec2> scale = HandlePosition(Handle::Scale)) {
        std::vector<eng::Vec2> arm{at, *scale};
        canvas.DrawPolyline(arm, 2.0f, accent, accent);
        float r = HANDLE_RADIUS;
        canvas.FillRect(eng::Rect(scale->x - r - 1.5f, scale->y - r - 1.5f, 2.0f * r + 3.0f, 2.0f * r + 3.0f), dark);
        canvas.FillRect(eng::Rect(scale->x - r, scale->y - r, 2.0f * r, 2.0f * r), active(Handle::Scale));
    }
    // The pin: a diamond on the item's origin.
    if (std::optional<eng::Vec2> pin = HandlePosition(Handle::Pivot)) {
        float r = HANDLE_RADIUS;
        // The first corner is repeated at the end, because the polyline does not close by itself.
        std::vector<eng::Vec2> diamond{{pin->x, pin->y - r}, {pin->x + r, pin->y}, {pin->x, pin->y + r}, {pin->x - r, pin->y}, {pin->x, pin->y - r}};
        canvas.DrawPolyline(diamond, 3.0f, active(Handle::Pivot), active(Handle::Pivot));
    }
}

void DesignView::DrawPlayField(eng::Canvas2D& canvas, const eng::Camera& camera) const
{
    // The field is centred on the world's origin, so half its size gives all four corners,
    // whatever the camera shows.
    eng::Vec2 half = PLAY_FIELD * 0.5f;
    std::vector<eng::Vec2> outline;
    for (eng::Vec2 corner : {eng::Vec2{-half.x, half.y}, half, eng::Vec2{half.x, -half.y}, -half, eng::Vec2{-half.x, half.y}})
        outline.push_back(camera.WorldToScreenPoint(corner));
    // Dark and light together, so the edge shows on any background.
    const eng::Color light = eng::Color(1.0f, 1.0f, 1.0f, 0.8f);
    const eng::Color dark = eng::Color(0.1f, 0.2f, 0.35f, 0.75f);
    // The wide light line goes first; the narrow dark one on top leaves a light edge on both
    // sides.
    canvas.DrawPolyline(outline, 4.0f, light, light, false);
    canvas.DrawPolyline(outline, 1.5f, dark, dark, false);
}
