#pragma once

namespace engine {
class Operations;
}

// Registers the phone's operations: every app button's action, the prize wheel, the loan offer,
// and opening, closing and switching the screens of the phone panel.
void RegisterPhoneOperations(engine::Operations& ops);
