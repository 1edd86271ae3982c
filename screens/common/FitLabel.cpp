/*
 * Chooses a label's scale from its unscaled width: 400 units at design scale 1 with room for 300
 * gives 0.75, while an empty label keeps the design scale.
 */
#include "screens/common/FitLabel.h"

#include "engine/scene/Node.h"

void fitLabelWidth(eng::Node& label, float designScale, float room) {
    const float natural = label.getContentSize().width;
    label.setScale(natural * designScale > room && natural > 0.0f ? room / natural : designScale);
}
