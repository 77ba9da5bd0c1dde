/*
 * Holds the program's texture recipes in one list, built on first use, with a counter that rises
 * on replacement as well as on addition.
 */
#include "platform/render_model/texture_recipe.h"

namespace engine {
namespace {

struct Registry {
    std::vector<TextureRecipe> recipes;
    unsigned registrations = 0;
};
Registry& Registered() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterTexture(TextureRecipe recipe) {
    Registry& r = Registered();
    ++r.registrations;
    for (TextureRecipe& existing : r.recipes)
        if (existing.name == recipe.name) {
            // Overwriting in place keeps the positions of all the recipes unchanged.
            existing = std::move(recipe);
            return;
        }
    r.recipes.push_back(std::move(recipe));
}

const std::vector<TextureRecipe>& RegisteredTextures() { return Registered().recipes; }
unsigned TextureRegistrations() { return Registered().registrations; }

}  // namespace engine
