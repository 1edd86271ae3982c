#pragma once

#include <string_view>

namespace eng {

class Node;
class Widget;

// The first widget named `name` in a depth-first walk of `root`'s subtree in draw order,
// `root` itself included, nodes that are not widgets walked through. Null if there is none,
// the root is null or the name is empty.
Widget* seekWidgetByName(Node* root, std::string_view name);

// The same widget if it is a T, else null: the lookup does not go on to a later widget of the
// same name.
template <class T>
T* seekWidgetByName(Node* root, std::string_view name) {
    return dynamic_cast<T*>(seekWidgetByName(root, name));
}

} // namespace eng
