"""The forms compiler. docs/forms.md describes its source language."""
