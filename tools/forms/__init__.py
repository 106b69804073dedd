"""The forms compiler. docs/writing-forms.md describes its source language."""
