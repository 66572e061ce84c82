// Hands the bank methodology the program's document window and the pages whose frames exist,
// then builds the methodology.
#pragma once

void RegisterBankWindows();
