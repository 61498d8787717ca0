// The board's geometry as the game screen asks it: where each cell lies on screen and which cell
// a screen point falls in.
#include "board/game_scene.h"

void GameScene::computeBoardGeometry(eng::Vec2 center) {
    board_.computeGeometry(center);
}

MapPos GameScene::convertToMapPosition(eng::Vec2 position) const {
    return board_.cellAt(position);
}

eng::Rect GameScene::getBoardBounds() const {
    return board_.bounds();
}
