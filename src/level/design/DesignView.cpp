#include "level/design/DesignView.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <system_error>

#include "level/Item.h"
#include "level/LevelController.h"
#include "level/Pipe.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

INKFROG_REGISTER_COMPONENT(DesignView)

void DesignView::Setup(LevelController* controller, std::filesystem::path file)
{
    m_Controller = controller;
    m_File = std::move(file);
}

Item* DesignView::ItemAt(eng::Vec2 world) const
{
    LevelController* controller = m_Controller.Get();
    if (!controller) return nullptr;
    eng::Physics2D::SyncTransforms();
    eng::Collider2D* hits[16];
    int n = eng::Physics2D::OverlapPointAll(world, eng::ContactFilter2D::NoFilter(), hits, 16);
    for (int i = 0; i < n; ++i) {
        Item* item = hits[i]->gameObject().GetComponentInParent<Item>();
        if (item && item->transform().IsChildOf(&controller->transform())) return item;
    }
    // Items without a shape of their own (the level's metadata) are picked near their origin.
    Item* nearest = nullptr;
    float best = 0.3f;
    for (eng::Transform* child : controller->transform().children()) {
        Item* item = child->gameObject().GetComponent<Item>();
        if (!item) continue;
        float d = (child->position() - world).Length();
        if (d < best) {
            best = d;
            nearest = item;
        }
    }
    return nearest;
}

void DesignView::Update()
{
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    eng::Vec2 world = camera->ScreenToWorldPoint(eng::Input::mousePosition());
    // A level in play is only watched; S still saves it as it was laid out before.
    if (m_Playing) {
        if (eng::Input::GetKeyDown(SDLK_s)) eng::Log::Warning("design: the level is playing; reopen it to edit and save");
        return;
    }
    if (eng::Input::GetMouseButtonDown(0)) {
        m_Dragged = ItemAt(world);
        if (Item* item = m_Dragged.Get()) m_GrabOffset = item->transform().position() - world;
    }
    if (Item* item = m_Dragged.Get(); item && eng::Input::GetMouseButton(0)) {
        // Placed on a grid of hundredths, so the level file reads "2 -1" and not "1.9999999 -1".
        eng::Vec2 p = world + m_GrabOffset;
        item->transform().SetPosition({std::round(p.x * 100.0f) / 100.0f, std::round(p.y * 100.0f) / 100.0f});
    }
    if (eng::Input::GetMouseButtonUp(0)) {
        if (Item* item = m_Dragged.Get()) item->OnDataUpdatedInEditor();
        m_Dragged.Reset();
    }
    if (eng::Input::GetKeyDown(SDLK_s)) Save();
    if (eng::Input::GetKeyDown(SDLK_p) && !m_Playing) Play();
}

void DesignView::Play()
{
    LevelController* controller = m_Controller.Get();
    if (!controller || m_Playing) return;
    m_Playing = true;
    eng::Time::timeScale = 1.0f;
    eng::Physics2D::autoSyncTransforms = false;
    controller->StartSimulation();
    for (Pipe* pipe : controller->gameObject().GetComponentsInChildren<Pipe>()) pipe->Open();
}

bool DesignView::Save()
{
    LevelController* controller = m_Controller.Get();
    if (!controller || m_File.empty()) return false;
    std::string text = controller->Serialize();
    std::error_code ec;
    std::filesystem::create_directories(m_File.parent_path(), ec);
    std::filesystem::path temp = m_File;
    temp += ".saving";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            eng::Log::Error("design: cannot write ", temp.string());
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, m_File, ec);
    if (ec) {
        eng::Log::Error("design: cannot replace ", m_File.string(), ": ", ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    eng::Log::Info("design: level saved to ", m_File.string());
    return true;
}
