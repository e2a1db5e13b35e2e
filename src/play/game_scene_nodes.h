#pragma once

#include <array>
#include <memory>

#include "engine/scene/node_ref.h"

namespace engine {
class Node;
class Texture;
}  // namespace engine

namespace ui {
class PanelGameController;
}

namespace zunder {

// The nodes of the game scene the controller works with, looked up once when the scene
// starts. Templates live outside the tree and are copied under a parent when needed.
struct GameSceneNodes {
    GameSceneNodes();
    ~GameSceneNodes();
    GameSceneNodes(const GameSceneNodes&) = delete;
    GameSceneNodes& operator=(const GameSceneNodes&) = delete;

    engine::NodeRef boardTransform;
    engine::NodeRef background;
    std::unique_ptr<engine::Node> tileTemplate;
    std::unique_ptr<engine::Node> starTemplate;
    // A bomb with its countdown bar, made a child of the tile that carries it.
    std::unique_ptr<engine::Node> bombTemplate;
    // The pictures of the digits 0 to 9 a bomb writes its seconds with.
    std::array<std::shared_ptr<engine::Texture>, 10> bombDigits;
    engine::NodeRef explosionEffect;

    engine::NodeRef cardSelectedEffect;
    engine::NodeRef cardSelectedEffect1;
    engine::NodeRef cardSelectedEffect2;
    std::array<engine::NodeRef, 2> animateObjects;
    engine::NodeRef oneLineSegment;
    engine::NodeRef twoLineSegment;
    engine::NodeRef threeLineSegment;

    // Canvas.
    engine::NodeRef uiContent;
    engine::NodeRef gameBoardUI;
    engine::NodeRef panelStar;
    engine::NodeRef starUI;
    engine::NodeRef lbLevel;
    engine::NodeRef lbTime;
    engine::NodeRef lbStar;
    engine::NodeRef timePanel;
    engine::NodeRef panelGame;
    engine::NodeRef btnPause;
    // The shift rule's banner over the board and its badge on the level's pill; the won
    // level's complete moment, in front of every panel.
    engine::NodeRef ruleBanner;
    engine::NodeRef ruleIcon;
    engine::NodeRef levelComplete;
    // The booster bar under the board, with the booster lessons' layer.
    std::shared_ptr<ui::PanelGameController> panelGameController;
    // The shell's home panel and its Play button, the developer level field on it, and
    // the layer the toasts appear in.
    engine::NodeRef panelHome;
    engine::NodeRef btnPlayPause;
    engine::NodeRef tfTestLevel;
    engine::NodeRef panelToastParent;
};

}  // namespace zunder
