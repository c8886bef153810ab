#pragma once

// The product's fixed reverse-domain identifier: the AAX effect identifier, and the
// "deviceProductID" of every patch. A preset carrying another one belongs to another product.
constexpr const char* productIdentifier = "example.varnex.quorlepoweramp";
