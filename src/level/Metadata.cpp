/*
 * Turns a level's ink budget and hint strokes into JSON text and back. Deserialize parses the
 * text, has ReadMembers check it into a scratch Data and only then replaces `data`, so a check
 * that throws leaves the old values standing. Serialize goes through ToJson, which writes the same
 * keys ReadMembers looks up.
 */
#include "level/Metadata.h"

INKFROG_REGISTER_COMPONENT(Metadata)

void Metadata::Reflect(eng::TypeBuilder<Metadata>& t) { t.Field("data", &Metadata::data); }

void Metadata::Data::ReadMembers(Data& d, const LevelData::Json& j)
{
    LevelData::Read(j, "ink", d.ink);
    if (d.ink < 0.0f) throw LevelDataError("\"ink\": a budget cannot be negative");
    // Missing or null hints are accepted and leave d.hints as it came in, which is empty when
    // called from Deserialize.
    auto it = j.find("hints");
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw LevelDataError("\"hints\": expected an array");
    // Checked before anything is reserved, so an oversized list costs no further memory here: 50
    // strokes pass, 51 throw.
    if (it->size() > MAX_HINTS) throw LevelDataError("\"hints\": more than " + std::to_string(MAX_HINTS) + " strokes");
    std::vector<Hint> hints;
    hints.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const LevelData::Json& h = (*it)[i];
        // Carries the index into the error text, so a bad second stroke is reported as "hints"[1].
        std::string what = "\"hints\"[" + std::to_string(i) + "]";
        if (!h.is_object()) throw LevelDataError(what + ": expected an object");
        Hint hint;
        LevelData::Read(h, "position", hint.position);
        LevelData::Read(h, "rotation", hint.rotation);
        if (auto p = h.find("points"); p != h.end() && !p->is_null()) {
            if (!p->is_array()) throw LevelDataError(what + ".points: expected an array");
            if (p->size() > MAX_HINT_POINTS)
                throw LevelDataError(what + ".points: more than " + std::to_string(MAX_HINT_POINTS) + " points");
            hint.points.reserve(p->size());
            for (size_t k = 0; k < p->size(); ++k)
                hint.points.push_back(LevelData::ReadVec2((*p)[k], what + ".points[" + std::to_string(k) + "]"));
        }
        hints.push_back(std::move(hint));
    }
    d.hints = std::move(hints);
}

LevelData::OrderedJson Metadata::Data::ToJson() const
{
    LevelData::OrderedJson j;
    j["ink"] = LevelData::FloatValue(ink);
    // Set even with no strokes, so the key holds an empty array rather than being left out.
    j["hints"] = LevelData::OrderedJson::array();
    for (const Hint& h : hints) {
        LevelData::OrderedJson hj;
        hj["position"] = LevelData::Vec3Value(h.position);
        hj["rotation"] = LevelData::FloatValue(h.rotation);
        hj["points"] = LevelData::OrderedJson::array();
        for (eng::Vec2 p : h.points) hj["points"].push_back(LevelData::Vec2Value(p));
        j["hints"].push_back(std::move(hj));
    }
    return j;
}

void Metadata::Deserialize(const std::string& text)
{
    auto record = LevelData::ParseRecord(text, /*emptyAllowed=*/false);
    Data d;
    Data::ReadMembers(d, *record);
    data = std::move(d);
}

std::string Metadata::Serialize() { return LevelData::Write(data.ToJson()); }
