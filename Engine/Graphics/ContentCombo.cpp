/*
 * Draws a combo box whose open list shows content entries as clickable tiles, and writes the
 * clicked one's asset path into the caller's string. While the list is open, ContentCombo asks for
 * a scan of the working directory on each call and keeps the entries whose importer extension
 * matches. ContentTile draws one entry and reports its click, taking a colour from IconColour
 * where there is no picture to show.
 */
#include "Graphics/ContentCombo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include <imgui.h>

#include "Assets/ContentScan.h"
#include "Assets/FilePath.h"
#include "Graphics/Texture.h"

namespace Orvax::Assets {

namespace {

// Kinds without an image of their own are drawn as a coloured square.
ImU32 IconColour(EContentKind kind)
{
    switch (kind) {
        case EContentKind::folder:
            return IM_COL32(230, 190, 80, 255);
        case EContentKind::level:
            return IM_COL32(90, 170, 240, 255);
        case EContentKind::code:
            return IM_COL32(160, 160, 160, 255);
        case EContentKind::audio:
            return IM_COL32(220, 100, 200, 255);
        case EContentKind::space:
            return IM_COL32(90, 210, 150, 255);
        case EContentKind::atlas:
            return IM_COL32(240, 130, 70, 255);
        default:
            return IM_COL32(120, 120, 140, 255);
    }
}

bool ContentTile(const ContentEntry& entry)
{
    const float icon = 32.0f * ImGui::GetIO().FontGlobalScale;
    const char* text = entry.name.c_str();
    const ImVec2 textSize = ImGui::CalcTextSize(text, nullptr, true);  // stops at "##"
    // The 30 is a margin of 10 at the left, between icon and text, and at the right: at scale 1, a
    // text 80 wide and 13 high gives a tile of 142 by 52.
    const ImVec2 tileSize(icon + textSize.x + 30.0f, std::max(icon, textSize.y) + 20.0f);
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    // Every tile's button has the same label, so the entry's address is what keeps their ImGui ids
    // apart.
    ImGui::PushID(&entry);
    const bool clicked = ImGui::Button("##tile", tileSize);
    ImGui::PopID();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 iconMin(corner.x + 10.0f, corner.y + 10.0f);
    const ImVec2 iconMax(iconMin.x + icon, iconMin.y + icon);
    if (entry.kind == EContentKind::image && entry.preview != nullptr)
        draw->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(entry.preview->GetGLHandle())),
                       iconMin, iconMax);
    else
        draw->AddRectFilled(iconMin, iconMax, IconColour(entry.kind));
    const char* textEnd = text + entry.name.size();
    if (const char* marker = std::strstr(text, "##"))
        textEnd = marker;
    draw->AddText(ImVec2(iconMax.x + 10.0f, iconMin.y), ImGui::GetColorU32(ImGuiCol_Text), text, textEnd);
    return clicked;
}

}  // namespace

bool ContentCombo(std::string& selected, const char* extension, const char* label)
{
    if (!ImGui::BeginCombo(label, selected.c_str()))
        return false;
    ImGui::PushItemWidth(256.0f);
    ScanContent(std::filesystem::current_path());
    bool chosen = false;
    for (const ContentEntry& entry : GetContentEntries()) {
        const std::string asset = DescribedAssetPath(entry);
        if (asset.empty() || ImporterExtension(asset) != extension)
            continue;
        if (ContentTile(entry)) {
            selected = asset;
            chosen = true;
            ImGui::CloseCurrentPopup();
            // Leaves the loop rather than the function, because PopItemWidth and EndCombo must
            // still run.
            break;
        }
    }
    ImGui::PopItemWidth();
    ImGui::EndCombo();
    return chosen;
}

}  // namespace Orvax::Assets
