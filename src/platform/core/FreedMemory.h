#pragma once

namespace mirovan {

// Hands memory freed after a large piece of work (an export, an import) back to the
// system. The allocator keeps what its worker threads freed in their own arenas for
// reuse, so without this the program stays as large as its largest export long after it.
void returnFreedMemory();

}  // namespace mirovan
