/*
 * Registers the record's fields and its check by name; CheckForComplete works from the two action
 * flags each time it is called.
 */
#include "interaction/RequirementObj.h"

#include "platform/reflect/TypeRegistry.h"

namespace tether {

void RequirementObj::reflect(TypeBuilder<RequirementObj>& t) {
    // isComplete is registered as separate data: CheckForComplete neither reads it nor sets it.
    t.field("oneActionComplete", &RequirementObj::oneActionComplete)
        .field("twoActionComplete", &RequirementObj::twoActionComplete)
        .field("RequiredBase", &RequirementObj::RequiredBase)
        .field("isComplete", &RequirementObj::isComplete)
        .field("requiredItem", &RequirementObj::requiredItem)
        .field("msgRequiredBase", &RequirementObj::msgRequiredBase)
        .field("msgActionBase", &RequirementObj::msgActionBase)
        .method("CheckForComplete", &RequirementObj::CheckForComplete);
}

} // namespace tether
