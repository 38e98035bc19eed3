/*
 * Keeps a list of the content folder's assets and draws it as a wrapping grid of tiles. Each draw
 * first compares a stale flag and the reload counter from Hotkeys, and rebuilds the list only when
 * one of them asks for it. The tiles then read that cached list, with previews looked up once
 * during the scan.
 */
#include "ContentBrowser.h"

#include <imgui.h>

#include "Hotkeys.h"

namespace Game::Editor {

namespace {

using Orvax::Assets::EContentKind;

constexpr float kTile = 64.0f;

const char* KindLabel(EContentKind kind)
{
    switch (kind) {
        case EContentKind::folder:
            return "folder";
        case EContentKind::level:
            return "level";
        case EContentKind::image:
            return "image";
        case EContentKind::code:
            return "code";
        case EContentKind::audio:
            return "sound";
        case EContentKind::space:
            return "space";
        case EContentKind::atlas:
            return "atlas";
        default:
            return "file";
    }
}

}  // namespace

void ContentBrowser::Rescan(const std::filesystem::path& folder)
{
    Orvax::Assets::ScanContent(folder);
    mEntries.clear();
    for (const Orvax::Assets::ContentEntry& found : Orvax::Assets::GetContentEntries()) {
        if (found.name == "..")
            continue;  // the browser shows the project, not what lies above it
        BrowserEntry entry{found.name, Orvax::Assets::DescribedAssetPath(found), found.kind, nullptr};
        // Other kinds, and images without a key, keep a null preview and are drawn as a labelled
        // button.
        if (entry.kind == EContentKind::image && !entry.key.empty())
            entry.preview = Orvax::ResourceManager::GetInstance().GetResource(entry.key.c_str());
        mEntries.push_back(std::move(entry));
    }
    mStale = false;
    // Remembering the counter here keeps RescanIfStale quiet until the next reload raises it.
    mContentGeneration = ContentGeneration();
    ++mScans;
}

// The pointers lead into mEntries, so the next Rescan invalidates them; use them at once and don't
// store them.
std::vector<const BrowserEntry*> ContentBrowser::Levels() const
{
    std::vector<const BrowserEntry*> levels;
    for (const BrowserEntry& entry : mEntries)
        if (entry.kind == EContentKind::level && !entry.key.empty())
            levels.push_back(&entry);
    return levels;
}

void ContentBrowser::RescanIfStale()
{
    if (mStale || mContentGeneration != ContentGeneration())
        Rescan(std::filesystem::current_path());
}

void ContentBrowser::Draw()
{
    RescanIfStale();
    ImGui::SetNextWindowPos(ImVec2(16.0f, 660.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(900.0f, 220.0f), ImGuiCond_FirstUseEver);
    // ImGui wants End even when Begin answers false for a collapsed window.
    if (!ImGui::Begin("Content")) {
        ImGui::End();
        return;
    }
    // Only sets the flag, so the loop below still walks the old list and the scan happens in the
    // next Draw.
    if (ImGui::Button("Refresh"))
        mStale = true;
    ImGui::SameLine();
    ImGui::Text("%zu assets", mEntries.size());
    const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    for (const BrowserEntry& entry : mEntries) {
        // Tiles of one kind share a label, which ImGui would take for the same button; the entry's
        // address tells them apart.
        ImGui::PushID(&entry);
        DrawTile(entry);
        ImGui::PopID();
        // The next tile joins this row only if two tile widths (128) still fit: with the edge at
        // 900, a tile ending at 760 is followed on the same row, one ending at 780 is not.
        if (ImGui::GetItemRectMax().x + kTile * 2.0f < right)
            ImGui::SameLine();
    }
    ImGui::End();
}

void ContentBrowser::DrawTile(const BrowserEntry& entry) const
{
    ImGui::BeginGroup();
    const auto* texture =
        entry.preview != nullptr ? static_cast<Orvax::Graphics::Texture*>(entry.preview->mData) : nullptr;
    if (texture != nullptr && texture->GetGLHandle() != 0)
        ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->GetGLHandle())),
                     ImVec2(kTile, kTile));
    else
        ImGui::Button(KindLabel(entry.kind), ImVec2(kTile, kTile));
    // Must come before the name is drawn, since it asks about the last item, the picture or
    // button.
    if (ImGui::IsItemHovered() && !entry.key.empty())
        ImGui::SetTooltip("%s", entry.key.c_str());
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kTile * 1.5f);
    ImGui::TextUnformatted(entry.name.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
}

}  // namespace Game::Editor
