#pragma once

#include <functional>

namespace qz {

// Makes blocks 0 to count - 1 on `threads` threads of its own and gives each
// to the caller's `take` in order, on the caller's thread, as soon as it and
// every block before it are made; a block that no thread has started when
// the caller comes to it (the first, while the threads start) the caller
// makes itself. At most `ahead` blocks are made and not
// yet taken: block b is made into slot b % ahead, which `make` and `take`
// share and which is free again once `take` returns. What `make` throws is
// thrown to the caller instead of that block's `take`; what `take` throws
// leaves this once the threads have stopped, no block being made any more.
void makeInOrder(int count, int threads, int ahead, const std::function<void(int block)>& make,
                 const std::function<void(int block)>& take);

} // namespace qz
