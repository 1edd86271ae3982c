/*
 * Finds a widget by name with a loop over borrowed node pointers, so the tree must stay unchanged
 * during a call.
 */
#include "engine/ui/WidgetLookup.h"

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <vector>

namespace eng {

Widget* seekWidgetByName(Node* root, std::string_view name) {
    if (root == nullptr || name.empty()) {
        return nullptr;
    }
    // An explicit stack: trees built in code have no depth limit.
    std::vector<Node*> pending{root};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (node->getName() == name) {
            if (auto* widget = dynamic_cast<Widget*>(node)) {
                return widget;
            }
        }
        const auto& children = node->getChildren();
        // Pushed last to first: children A, B go in as B, A, so A's whole subtree is searched
        // before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            pending.push_back(it->get());
        }
    }
    return nullptr;
}

} // namespace eng
