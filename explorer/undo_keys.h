#pragma once

class QWidget;

namespace kvirla {

// Ctrl+Z and the redo keys go to the window's history wherever the focus
// is: a field's own undo would take them while the focus is in it, after
// Enter as much as before. Watches every field and spin box of `window`.
void keepUndoKeysForWindow(QWidget& window);

} // namespace kvirla
