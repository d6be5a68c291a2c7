// Template: a recipe that builds a fresh object hierarchy; Instantiate makes a copy.
// Templates are data of the content layer, held by value (copies share the recipe).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

class Template {
public:
    using Build = std::function<void(GameObject& root)>;

    Template() = default;
    // `build` fills the root object (already named `name`): components, fields, children.
    Template(std::string name, Build build)
        : recipe_(std::make_shared<Recipe>(Recipe{std::move(name), std::move(build)})) {}

    explicit operator bool() const { return static_cast<bool>(recipe_); }
    const std::string& name() const {
        static const std::string empty;
        return recipe_ ? recipe_->name : empty;
    }
    void BuildInto(GameObject& root) const {
        if (recipe_ && recipe_->build) recipe_->build(root);
    }
    bool operator==(const Template& o) const { return recipe_ == o.recipe_; }

private:
    struct Recipe {
        std::string name;
        Build build;
    };
    std::shared_ptr<const Recipe> recipe_;
};

}  // namespace engine
