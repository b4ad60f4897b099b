// The economy tests are gathered from the feature folders below.
