/*
 * Raises onClick from one gated place, so pointer and code clicks obey the same conditions.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace engine
