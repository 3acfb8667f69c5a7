#pragma once

namespace Torva {

// Whether the resources that the platform delivers only after the start are in res/ yet.
// The desktop has every file from the start. The browser fetches the sounds after what the
// first frame needs and puts them into res/ while the title shows; the page says when
// they are there. Each back-end answers it in its own file.
bool lateResourcesArrived();

} // namespace Torva
