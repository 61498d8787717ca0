// Putting a piece down: a board cell for each cell of the piece, with its short fall onto its
// square, and the piece taken out of the tray.
#include "board/placement.h"

#include "board/board.h"
#include "board/piece_anchor.h"
#include "board/tray.h"
#include "engine/actions/action_factories.h"
#include "engine/core/log.h"
#include "pieces/block.h"
#include "pieces/u_block.h"

void placePiece(Board& board, Tray& tray, Block& piece, eng::Vec2 position, eng::Node& cellLayer) {
    const int colorNumber = piece.getBlockColor();
    const MapPos anchor = board.cellAt(position);
    for (int pr = 0; pr < Block::MATRIX_SIZE; ++pr) {
        for (int pc = 0; pc < Block::MATRIX_SIZE; ++pc) {
            UBlock* pieceCell = piece.getCell(pr, pc);
            if (!pieceCell) {
                continue;
            }
            const MapPos under = boardCellOf(anchor, pr, pc);
            const int r = under.row, c = under.column;
            // The caller has checked the placement; a cell off the board would corrupt the
            // grid's neighbours, so it is dropped with a log line instead.
            if (r < 0 || r >= board.size() || c < 0 || c >= board.size()) {
                eng::logf("dropBlock: cell (%d, %d) of the piece lands off the board at (%d, %d)",
                          pr, pc, r, c);
                continue;
            }
            const eng::Vec2 centre = board.centre(r, c);
            UBlock* cell = UBlock::create();
            cell->initWithColor(colorNumber);
            cell->setScale(tray.unitScale());
            cell->setPosition(pieceCell->worldPosition());
            board.setCell(r, c, cell);
            cell->row = r;
            cell->column = c;
            cell->setScale(0.72f);
            cell->runAction(eng::scaleTo(0.02f, 1.0f));
            cell->runAction(eng::sequence({
                eng::easeOutCubic(eng::moveTo(0.2f, centre + eng::Vec2(0, 10))),
                eng::delay(0.05f),
                eng::callFunc([cell, r] { cell->setLocalZOrder(r); }),
                eng::easeOutCubic(eng::moveTo(0.2f, centre + eng::Vec2(0, 8))),
            }));
            cell->setState(BLOCK_STATE_PLACED);
            cell->moveShadow();
            cellLayer.addChild(cell, 50);
        }
    }
    const int slot = piece.trayIndex;
    if (slot >= 0 && slot < Tray::SLOTS) {
        tray.detachSlot(slot);
    }
    // A piece that was not in its slot's entry leaves the tree all the same.
    if (piece.parent()) {
        Block* stray = &piece;
        Tray::detach(stray);
    }
}
