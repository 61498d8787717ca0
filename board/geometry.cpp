// The board's geometry: where each cell lies on screen and which cell a screen point falls in.
// Plain arithmetic on the board centre and the cell size; nothing here reads the node tree.
#include <algorithm>

#include "board/cell_mapping.h"
#include "board/game_scene.h"

void GameScene::computeBoardGeometry(eng::Vec2 center) {
    const float u = float(unitHeight);
    // 3.5 centres an 8-cell board; it stays fixed whatever boardSize holds.
    const float left = center.x - 3.5f * u;
    const float top = center.y + 3.5f * u;
    for (int r = 0; r < boardSize && r < MAP_SIZE; ++r) {
        for (int c = 0; c < boardSize && c < MAP_SIZE; ++c) {
            const eng::Vec2 centre(left + float(c * unitHeight), top - float(r * unitHeight));
            mapCenters[r][c] = centre;
            mapRects[r][c] = eng::Rect(centre.x - 0.5f * u, centre.y - 0.5f * u, u, u);
        }
    }
}

CellMapping CellMapping::of(const GameScene& scene) {
    return {scene.mapRects[0][0].origin.x, scene.mapRects[0][0].origin.y + float(scene.unitHeight),
            float(scene.unitHeight + scene.unitFrameWidth)};
}

MapPos GameScene::convertToMapPosition(eng::Vec2 position) const {
    return CellMapping::of(*this).cellAt(position);
}

eng::Rect GameScene::getBoardBounds() const {
    const int last = std::clamp(boardSize - 1, 0, MAP_SIZE - 1);
    const eng::Rect& bottomLeft = mapRects[last][0];
    const eng::Rect& topRight = mapRects[0][last];
    return eng::Rect(bottomLeft.minX(), bottomLeft.minY(), topRight.maxX() - bottomLeft.minX(),
                     topRight.maxY() - bottomLeft.minY());
}
