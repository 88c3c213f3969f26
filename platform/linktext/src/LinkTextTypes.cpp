/*
 * Enters the link text component in the program's type registry.
 */
#include "linktext/LinkTextTypes.h"

#include "engine/Component.h"
#include "linktext/LinkText.h"

namespace linktext {

void registerLinkTextTypes(engine::TypeRegistry& r) { r.add<LinkText>(); }

}  // namespace linktext
