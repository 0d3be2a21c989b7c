#include "world/Elvator.h"

#include "platform/reflect/TypeRegistry.h"

namespace tether {

void Elvator::reflect(TypeBuilder<Elvator>& t) {
    t.field("gotofloorPos2", &Elvator::gotofloorPos2)
        .field("gotofloorNeg1", &Elvator::gotofloorNeg1)
        .field("gotofloorNeg2", &Elvator::gotofloorNeg2);
}

} // namespace tether
