/*
 * Deactivates the covered object on enable; with none set, nothing happens.
 */
#include "content/menu/PanelCover.h"

#include "engine/core/GameObject.h"

namespace content {

void PanelCover::OnEnable() {
    if (covered) covered->SetActive(false);
}

}  // namespace content
