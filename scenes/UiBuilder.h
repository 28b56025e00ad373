#pragma once
// Small helpers for building UI trees in code: a canvas, panels, images, texts and buttons placed
// by anchors in reference-resolution units (1080 × 1920, origin bottom-left).

#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

namespace scenes::ui {

engine::GameObject& MakeCanvas(const std::string& name, int sortingOrder);
// A full-size panel under `parent`, optionally starting inactive.
engine::GameObject& MakePanel(const std::string& name, engine::Transform& parent, engine::Color tint, bool active);
// An element anchored at (ax, ay) of its parent, offset by `position`, of the given size.
engine::RectTransform& Place(engine::GameObject& go, engine::Vector2 anchor, engine::Vector2 position,
                             engine::Vector2 size);
engine::Image& MakeImage(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size, engine::Color color,
                         const std::string& sprite = "");
engine::Text& MakeText(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                       engine::Vector2 position, engine::Vector2 size, const std::string& text, float fontSize);
// A button with an image (its target graphic) and a label; onClick runs `handler`.
engine::Button& MakeButton(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, engine::Color color,
                           const std::string& label, std::function<void()> handler);

// A pressable card: the card art filling the whole size (the pill-shaped button art keeps its own
// proportions and would leave the card's top and bottom, or its sides, uncovered), no label.
engine::Button& MakeCardButton(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                               engine::Vector2 position, engine::Vector2 size, engine::Color color,
                               std::function<void()> handler);

// A round button with an icon (white, on the tinted round background); onClick runs `handler`.
// A palette swatch: a round button of `diameter`, tinted with its colour later; onClick runs
// `handler`. (The wide button art would draw a square swatch as a flat bar.)
engine::Button& MakeSwatch(const std::string& name, engine::Transform& parent, engine::Vector2 position, float diameter,
                           std::function<void()> handler);
engine::Button& MakeIconButton(const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                               engine::Vector2 position, float diameter, engine::Color color, const std::string& icon,
                               std::function<void()> handler);

}  // namespace scenes::ui
