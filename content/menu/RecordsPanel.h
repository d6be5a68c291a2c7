// RecordsPanel: builds the records screen of the menu under a canvas, hidden.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

class RecordsPanel {
public:
    static engine::GameObject& Create(engine::GameObject& canvas);
};

}  // namespace content
