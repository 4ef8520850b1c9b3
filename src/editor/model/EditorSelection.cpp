/*
 * Translates between a selection and the block it stands for, kind by kind. The two block
 * conversions are inverses for the five block kinds, while the group id leaves out takes: a take
 * can be selected and deleted as a block but cannot join a multi-selection.
 */
#include "editor/model/EditorSelection.h"

namespace mirovan {

EditorSelection EditorSelection::block(const BlockRef& ref) {
    switch (ref.kind) {
    case BlockKind::zoom: return zoom(ref.id);
    case BlockKind::mask: return mask(ref.id);
    case BlockKind::caption: return caption(ref.id);
    case BlockKind::webcamCue: return webcamCue(ref.id);
    case BlockKind::take: return take(ref.id);
    }
    // Reached only by a kind outside the enumerators above.
    return zoom(ref.id);
}

std::optional<Uuid> EditorSelection::groupID() const {
    switch (kind) {
    case Kind::zoom:
    case Kind::mask:
    case Kind::caption:
    case Kind::webcamCue: return id;
    default: return std::nullopt;
    }
}

std::optional<BlockRef> EditorSelection::blockRef() const {
    switch (kind) {
    case Kind::zoom: return BlockRef{BlockKind::zoom, id};
    case Kind::mask: return BlockRef{BlockKind::mask, id};
    case Kind::caption: return BlockRef{BlockKind::caption, id};
    case Kind::webcamCue: return BlockRef{BlockKind::webcamCue, id};
    case Kind::take: return BlockRef{BlockKind::take, id};
    default: return std::nullopt;
    }
}

}  // namespace mirovan
